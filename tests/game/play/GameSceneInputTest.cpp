/*
 * Drives a running play scene with simulated touches and checks what each one does to the two
 * monsters. A touch on the left half swaps their sides at once and is not tracked further; one on
 * the right half sends them out and holds them there until it ends. Results are read from the
 * holders' positions, from rolesOnPillar and from the log of played sounds. The later tests cover
 * touches that are cut off by the background, a death or the pause screen.
 */
#include "engine/scene/MenuItemSprite.h"
#include "game/play/PlaySceneFixture.h"
#include "support/CallLogs.h"

using namespace engine;

namespace {

// Each test starts with a fresh run, A on rolePoints[1] and B on rolePoints[0].
class PlayInputTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        play = startRun();
        ASSERT_NE(play, nullptr);
        a = play->roleHolderA;
        b = play->roleHolderB;
        // Sounds played while the scene was built are dropped, so the counts in the tests begin at
        // zero.
        testsupport::clearAudioCalls();
    }
    GameScene* play = nullptr;
    GameRoles* a = nullptr;
    GameRoles* b = nullptr;
};

TEST_F(PlayInputTest, LeftTapSwapsAndMirrorsTheMonsters) {
    // There is no matching touchUp: the swap must react to the touch going down.
    engine.touchDown(leftHalf());
    EXPECT_EQ(effectCount("move.mp3"), 1);
    EXPECT_NE(a->getActionByTag(GameRoles::kTagChangeSide), nullptr);
    // The mirroring is set together with the start of the move, before any step, while the
    // position needs the steps below.
    EXPECT_FLOAT_EQ(a->getScaleX(), -1);
    engine.step(5);
    EXPECT_EQ(a->getPosition(), play->rolePoints[0]);
    EXPECT_EQ(b->getPosition(), play->rolePoints[1]);
    EXPECT_FLOAT_EQ(a->getScaleX(), -1);
    EXPECT_FLOAT_EQ(b->getScaleX(), -1);

    // And back: both on their starting sides, unmirrored.
    engine.touchDown(leftHalf(), 1);
    // A new touch id is used because the first one was never lifted.
    engine.step(5);
    EXPECT_EQ(a->getPosition(), play->rolePoints[1]);
    EXPECT_EQ(b->getPosition(), play->rolePoints[0]);
    EXPECT_FLOAT_EQ(a->getScaleX(), 1);
    EXPECT_FLOAT_EQ(b->getScaleX(), 1);
    EXPECT_EQ(effectCount("move.mp3"), 2);
}

TEST_F(PlayInputTest, TapWhileASwapIsMovingDoesNothing) {
    engine.touchDown(leftHalf(), 0);
    engine.step(1);
    // One step leaves the swap under way. The second tap gives neither a sound nor a return move,
    // so the count stays at 1 and A still arrives at rolePoints[0].
    engine.touchDown(leftHalf(), 1);
    EXPECT_EQ(effectCount("move.mp3"), 1);
    engine.step(5);
    EXPECT_EQ(a->getPosition(), play->rolePoints[0]); // the first swap finished, none undid it
}

TEST_F(PlayInputTest, TapIsNotTrackedSoItNeverSnapsBack) {
    engine.touchDown(leftHalf());
    // No active touch remains after a left tap, so its release has no receiver. A release that did
    // count would put the monsters back on their old sides in the middle of the swap.
    EXPECT_EQ(Director::getInstance()->getEventDispatcher().activeTouchCount(), 0u);
    engine.step(1);
    engine.touchUp(leftHalf());
    engine.step(5);
    EXPECT_TRUE(play->rolesOnPillar);
    EXPECT_EQ(a->getPosition(), play->rolePoints[0]);
}

TEST_F(PlayInputTest, LongPressWithASlideKeepsThemOutUntilRelease) {
    engine.touchDown(rightHalf());
    EXPECT_EQ(effectCount("fly.mp3"), 1);
    EXPECT_FALSE(play->rolesOnPillar);
    EXPECT_NE(a->getActionByTag(GameRoles::kTagFly), nullptr);
    // Three steps are enough to reach the outer points.
    engine.step(3);
    EXPECT_EQ(a->getPosition(), play->flyPoints[1]);
    EXPECT_EQ(b->getPosition(), play->flyPoints[0]);
    // A slide of 200 to the left must neither end the press nor turn it into a swap.
    engine.touchMove(rightHalf() + Vec2(-200, 40));
    engine.step(20);
    EXPECT_EQ(a->getPosition(), play->flyPoints[1]);
    EXPECT_FALSE(play->rolesOnPillar);
    engine.touchUp(rightHalf() + Vec2(-200, 40));
    EXPECT_TRUE(play->rolesOnPillar);
    EXPECT_EQ(a->getPosition(), play->rolePoints[1]); // at once, no movement
    EXPECT_EQ(b->getPosition(), play->rolePoints[0]);
}

TEST_F(PlayInputTest, ReleaseMidFlightSnapsBackToTheTrunk) {
    engine.touchDown(rightHalf());
    // The release comes before any step, so the flight has begun but nothing has moved yet.
    engine.touchUp(rightHalf());
    EXPECT_EQ(a->getActionByTag(GameRoles::kTagFly), nullptr);
    EXPECT_EQ(a->getPosition(), play->rolePoints[1]);
    // More steps prove that no leftover flight action carries A outwards after the release.
    engine.step(3);
    EXPECT_EQ(a->getPosition(), play->rolePoints[1]);
}

TEST_F(PlayInputTest, SecondFingerWhileFlownOutIsIgnored) {
    engine.touchDown(rightHalf(), 0);
    engine.step(3);
    // While one finger holds the monsters out, a further press and a left tap are both refused:
    // one flight sound, no swap sound. Only the end of finger 0 brings them back.
    engine.touchDown(rightHalf(), 1);
    engine.touchDown(leftHalf(), 2);
    EXPECT_EQ(effectCount("fly.mp3"), 1);
    EXPECT_EQ(effectCount("move.mp3"), 0);
    EXPECT_EQ(a->getPosition(), play->flyPoints[1]);
    engine.touchUp(rightHalf(), 0);
    EXPECT_EQ(a->getPosition(), play->rolePoints[1]);
}

TEST_F(PlayInputTest, FirstTouchAfterReturningFromTheBackgroundIsAccepted) {
    engine.touchDown(rightHalf(), 0);
    engine.step(3);
    // The application left mid-press; the finger's end never arrives.
    GameData::getInstance()->enteredBackground = true;
    // With the flag set, the new touch is taken although finger 0 was never released. It clears
    // the flag and swaps from the trunk sides, so A ends on rolePoints[0] rather than on an outer
    // point.
    engine.touchDown(leftHalf(), 1);
    EXPECT_FALSE(GameData::getInstance()->enteredBackground);
    EXPECT_EQ(effectCount("move.mp3"), 1);
    engine.step(5);
    EXPECT_EQ(a->getPosition(), play->rolePoints[0]);
    EXPECT_EQ(b->getPosition(), play->rolePoints[1]);
}

TEST_F(PlayInputTest, EveryTouchIsIgnoredAfterADeath) {
    play->isDead = true;
    // Both kinds of touch are tried, as a tap and a press take different paths. Neither plays a
    // sound, moves A or stays active.
    engine.touchDown(leftHalf(), 0);
    engine.touchDown(rightHalf(), 1);
    EXPECT_TRUE(testsupport::audioCalls().empty());
    EXPECT_EQ(a->getPosition(), play->rolePoints[1]);
    EXPECT_EQ(Director::getInstance()->getEventDispatcher().activeTouchCount(), 0u);
}

TEST_F(PlayInputTest, SoundSwitchOffSilencesTheSwapButStillSwaps) {
    // The switch is read when the touch arrives, so changing it after the run has started still
    // takes effect.
    GameData::getInstance()->soundOn = false;
    engine.touchDown(leftHalf());
    engine.step(5);
    EXPECT_TRUE(testsupport::audioCalls().empty());
    EXPECT_EQ(a->getPosition(), play->rolePoints[0]);
}

} // namespace

namespace {

// Searches depth first, starting with root itself, and returns the first menu item with this tag,
// or null. A node of another type with the same tag is passed over, but its children are still
// searched.
engine::MenuItem* itemWithTag(Node* root, int tag) {
    auto* item = dynamic_cast<MenuItem*>(root);
    if (item && item->getTag() == tag) return item;
    for (const auto& child : root->getChildren())
        if (MenuItem* found = itemWithTag(child.get(), tag)) return found;
    return nullptr;
}

TEST_F(PlayInputTest, APressHeldThroughThePauseEndsAsALiftAndTheRunStaysSteerable) {
    Scene* run = Director::getInstance()->getRunningScene();
    // Finger 0 stays down through the whole pause, so the run is left with the monsters out.
    engine.touchDown(rightHalf(), 0);
    engine.step(10);
    ASSERT_FALSE(play->rolesOnPillar);
    MenuItem* pause = itemWithTag(play, GameScene::kTagPauseItem);
    ASSERT_NE(pause, nullptr);
    // The middle of the button in world coordinates, which is what touches are given in; the
    // item's own position is relative to its parent.
    const Vec2 button = pause->convertToWorldSpace(
        Vec2(pause->getContentSize().width / 2, pause->getContentSize().height / 2));
    engine.touchDown(button, 1);
    engine.touchUp(button, 1);
    // The change to the pause scene is seen after stepping, not directly after the touch.
    engine.step(2);
    ASSERT_NE(Director::getInstance()->getRunningScene(), run) << "paused";
    // The run is not the running scene here, so it cannot count on receiving this release. The
    // check after popScene shows that it has ended the press all the same.
    engine.touchUp(rightHalf(), 0); // lifted while the pause screen shows
    Director::getInstance()->popScene();
    engine.step(2);
    ASSERT_EQ(Director::getInstance()->getRunningScene(), run);
    EXPECT_TRUE(play->rolesOnPillar);
    // The earlier flight has left sounds in the log; clearing it makes the count below speak for
    // the new tap alone.
    testsupport::clearAudioCalls();
    engine.touchDown(leftHalf(), 2);
    engine.touchUp(leftHalf(), 2);
    EXPECT_EQ(effectCount("move.mp3"), 1) << "the next tap still swaps";
}

TEST_F(PlayInputTest, LeavingForTheBackgroundEndsAHeldPress) {
    engine.touchDown(rightHalf(), 0);
    engine.step(10);
    ASSERT_FALSE(play->rolesOnPillar);
    // The press must end inside this call, as no steps follow in the background: the checks run
    // before the next step.
    Director::getInstance()->stopAnimation();
    EXPECT_TRUE(play->rolesOnPillar);
    EXPECT_EQ(Director::getInstance()->getEventDispatcher().activeTouchCount(), 0u);
    Director::getInstance()->startAnimation();
    engine.step();
    // Either side will do; what matters is that A stands on the trunk and not at an outer point.
    EXPECT_TRUE(a->getPosition() == play->rolePoints[0] || a->getPosition() == play->rolePoints[1]);
}

} // namespace
