// The end of a run on a real play scene: counters, the fall, the revive offer and the revive, the
// new-spirit dialogs, the game-over overlay and the pause button.
#include "core/StoredKeys.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/services/UserDefault.h"
#include "game/play/BlockRunFixture.h"
#include "platform/QPlatform.h"
#include "screens/GameGetSpriteLayer.h"
#include "screens/GameOver.h"
#include "screens/GamePauseScene.h"
#include "screens/GameShareGetLife.h"
#include "screens/GameStartUI.h"
#include "support/CallLogs.h"

#include <algorithm>
#include <filesystem>

using namespace engine;

namespace {

GameData* data() {
    return GameData::getInstance();
}
UserDefault* store() {
    return UserDefault::getInstance();
}

// Searches depth first, starting with the root itself, and returns the first menu item with the
// tag. Other nodes that share the tag are passed over, but their children are still searched. A
// null root gives null.
MenuItem* findItem(Node* root, int tag) {
    if (!root) return nullptr;
    auto* item = dynamic_cast<MenuItem*>(root);
    if (item && item->getTag() == tag) return item;
    for (const auto& child : root->getChildren())
        if (MenuItem* found = findItem(child.get(), tag)) return found;
    return nullptr;
}

} // namespace

class DeathTest : public BlockRunTest {
protected:
    // The desktop setting is static, so it outlasts the test object and TearDown has to switch it
    // back on. Taking the platform requests here drops those left from before the test.
    void SetUp() override {
        BlockRunTest::SetUp();
        QPlatform::setDesktopProgramsEnabled(false);
        testsupport::takePlatformRequests();
    }
    void TearDown() override { QPlatform::setDesktopProgramsEnabled(true); }

    /// Monster B meets a block of A's colour: the run ends here.
    void die() {
        // Freezing first removes the set-up's block and stops spawning, so the block placed next
        // is the one that kills.
        freeze();
        putBlock(data()->roleColorA, inside(layer->roleHolderB));
        layer->checkcollision();
        ASSERT_TRUE(layer->isDead);
    }

    // Turns seconds into frames at 60 a second. Adding 0.5 before the cast rounds to the nearest
    // frame, so a float product just under a whole number does not lose one: 0.65 s gives 39
    // frames.
    void seconds(float s) { engine.step(static_cast<int>(s * 60 + 0.5f)); }

    /// The children of the play layer of type T.
    template <class T> std::vector<T*> children() const {
        std::vector<T*> out;
        for (const auto& c : layer->getChildren())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // The first direct child of the type, or null when there is none; deeper descendants are not
    // searched.
    template <class T> T* child() const {
        auto all = children<T>();
        return all.empty() ? nullptr : all.front();
    }

    /// A finger down and up on the centre of the button with the tag somewhere under `root`.
    void press(Node* root, int tag) {
        MenuItem* item = findItem(root, tag);
        ASSERT_TRUE(item) << "no button with tag " << tag;
        const Size s = item->getContentSize();
        // Touches are given in world coordinates, so the centre is converted from the item's own
        // space, which takes the placement of its parents into account.
        const Vec2 at = item->convertToWorldSpace(Vec2(0.5f * s.width, 0.5f * s.height));
        engine.touchDown(at);
        engine.touchUp(at);
    }

    /// Dies with a score that earns the offer on a day it is available, and waits for the offer.
    GameShareGetLife* dieAndGetOffer() {
        // A stored 1 means the daily offer is still available, and 120 is above the 80 points it
        // needs. Both must be set before die(), as the score is taken at the death.
        store()->setIntegerForKey(kKeyFileShare, 1);
        data()->score = 120;
        die();
        // Covers the 1.5 s before the offer appears and the 0.3 s it takes to slide in, so its
        // buttons are in place for press(). The result is null if no offer came.
        seconds(1.9f);
        return dynamic_cast<GameShareGetLife*>(layer->getChildByTag(GameScene::kTagReviveDialog));
    }
};

struct CounterCase {
    int deathsBefore, deathsAfter;
};

class DeathCounterTest : public DeathTest, public ::testing::WithParamInterface<CounterCase> {};

// No frame runs between the death and the reads, so the counters are written within the collision
// check itself. The death count stops at 1001: 1000 still rises to it, 1001 stays. The score is
// added to the stored total, 100 + 37 = 137.
TEST_P(DeathCounterTest, ADeathCountsAndAddsTheScoreAtOnce) {
    store()->setIntegerForKey(kKeyDeathCount, GetParam().deathsBefore);
    store()->setIntegerForKey(kKeyAllScoreAdd, 100);
    data()->score = 37;
    die();
    EXPECT_EQ(store()->getIntegerForKey(kKeyDeathCount, 0), GetParam().deathsAfter);
    EXPECT_EQ(store()->getIntegerForKey(kKeyAllScoreAdd, 0), 137);
    EXPECT_EQ(data()->lastScore, 37);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeathCounterTest,
                         ::testing::Values(CounterCase{0, 1}, CounterCase{999, 1000}, CounterCase{1000, 1001},
                                           CounterCase{1001, 1001}));

TEST_F(DeathTest, TheMonstersTipOutwardsAndDropHalfAScreen) {
    ASSERT_GT(layer->roleHolderA->getPositionX(), 0.5f * visible().width) << "A starts on the right";
    die();
    // The heights are read after the death but before any frame, so they are the starting points
    // of the fall.
    const float ay = layer->roleHolderA->getPositionY(), by = layer->roleHolderB->getPositionY();
    testsupport::clearAudioCalls();
    // At 0.65 s the pair still hangs upright and silent; by 1.25 s the whole turn and drop are
    // over.
    seconds(0.65f);
    EXPECT_EQ(effectCount("fall.mp3"), 0);
    EXPECT_EQ(layer->roleHolderA->getRotation(), 0);
    seconds(0.6f);
    EXPECT_EQ(effectCount("fall.mp3"), 1);
    EXPECT_FLOAT_EQ(layer->roleHolderA->getRotation(), 135);
    EXPECT_FLOAT_EQ(layer->roleHolderB->getRotation(), -135);
    EXPECT_FLOAT_EQ(layer->roleHolderA->getPositionY(), ay - 0.5f * visible().height);
    EXPECT_FLOAT_EQ(layer->roleHolderB->getPositionY(), by - 0.5f * visible().height);
}

// The stored daily offer (1 available, 0 spent), the score at death, whether this run was already
// revived, and whether the offer should appear. The name becomes the test's suffix.
struct OfferCase {
    const char* name;
    int fileShare;
    int score;
    bool alreadyRevived;
    bool offered;
};

class ReviveOfferTest : public DeathTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(ReviveOfferTest, OfferedOnlyForAGoodRunWhileTheDailyOfferLasts) {
    const OfferCase c = GetParam();
    store()->setIntegerForKey(kKeyFileShare, c.fileShare);
    layer->reviveUsed = c.alreadyRevived;
    data()->score = c.score;
    die();
    // The two waits straddle the 1.5 s mark: 1.45 s shows nothing, 1.55 s shows either the offer
    // with its dimmed backdrop or the game-over overlay, never both.
    seconds(1.45f);
    EXPECT_EQ(layer->getChildByTag(GameScene::kTagReviveDialog), nullptr) << "nothing before 1.5 s";
    EXPECT_EQ(child<GameOver>(), nullptr);
    seconds(0.1f);
    Node* dialog = layer->getChildByTag(GameScene::kTagReviveDialog);
    EXPECT_EQ(dynamic_cast<GameShareGetLife*>(dialog) != nullptr, c.offered);
    EXPECT_EQ(layer->getChildByTag(GameScene::kTagReviveDim) != nullptr, c.offered);
    EXPECT_EQ(child<GameOver>() == nullptr, c.offered);
    // The run's one revive counts as used as soon as it is offered, before the player answers.
    EXPECT_TRUE(layer->reviveUsed == (c.offered || c.alreadyRevived));
    seconds(0.3f);
    Node* slid = c.offered ? dialog : child<GameOver>();
    ASSERT_TRUE(slid);
    EXPECT_EQ(slid->getPosition(), Vec2(0, 0)) << "slid in from the right";
    EXPECT_EQ(slid->getLocalZOrder(), c.offered ? GameScene::kZDialogs : GameScene::kZGameOver);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReviveOfferTest,
                         ::testing::Values(OfferCase{"eighty", 1, 80, false, true},
                                           OfferCase{"seventyNine", 1, 79, false, false},
                                           OfferCase{"usedToday", 0, 500, false, false},
                                           OfferCase{"revivedThisRun", 1, 500, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The parameter is the notification that follows the press on Share. Going to the background and a
// reported share must lead to the same revive.
class ReviveTest : public DeathTest, public ::testing::WithParamInterface<const char*> {};

// Follows one run through offer, share, revive, rush and second death. The waits build on one
// another, so changing one shifts the later checks against the 0.8 s revive delay, the 3x motion
// and the 6 s rush.
TEST_P(ReviveTest, ASharedOfferRevivesWithTheRushThenTheNextDeathEndsTheRun) {
    GameShareGetLife* dialog = dieAndGetOffer();
    ASSERT_TRUE(dialog);
    press(dialog, GameShareGetLife::kTagShare);
    EXPECT_EQ(data()->shareReviveRequested, 1);
    Ptr<GameRoles> fallenA = layer->roleHolderA; // held: the revive frees the fallen pair
    testsupport::clearAudioCalls();

    NotificationCenter::getInstance()->postNotification(GetParam());
    // The notification uses up the request and closes the dialog at once, while the revive itself
    // comes later.
    EXPECT_EQ(data()->shareReviveRequested, 0);
    EXPECT_EQ(layer->getChildByTag(GameScene::kTagReviveDialog), nullptr);
    EXPECT_EQ(layer->getChildByTag(GameScene::kTagReviveDim), nullptr);
    seconds(0.75f);
    EXPECT_TRUE(layer->isDead) << "the revive waits 0.8 s";
    seconds(0.1f);
    EXPECT_FALSE(layer->isDead);
    EXPECT_EQ(store()->getIntegerForKey(kKeyFileShare, 1), 0);
    EXPECT_EQ(effectCount("sfx-boost03.mp3"), 1);
    // The comparison is meaningful because the old holder is still owned here; a freed one could
    // have lent its address to the new pair.
    EXPECT_NE(layer->roleHolderA.get(), fallenA.get());
    EXPECT_EQ(fallenA->getParent(), nullptr) << "the fallen pair is gone";
    EXPECT_TRUE(layer->roleHolderA->getActionByTag(GameRoles::kTagReviveRush));
    EXPECT_FALSE(layer->roleBaseA->isVisible());

    seconds(0.5f);
    EXPECT_LT(layer->roleHolderA->getPosition().distance(layer->rolePoints[1]), 0.01f);
    EXPECT_LT(layer->roleHolderB->getPosition().distance(layer->rolePoints[0]), 0.01f);
    EXPECT_FLOAT_EQ(layer->motionScale(), 3.0f);
    EXPECT_TRUE(layer->isScheduled(GameScene::kTimerCreateObs)) << "the run moves again";
    // Brings the time since the revive to a little over 3 s. By then the speed-up is over and the
    // normal look is back, though the rush that lets the monsters eat wrong blocks is still on.
    seconds(2.6f);
    EXPECT_FLOAT_EQ(layer->motionScale(), 1.0f);
    EXPECT_TRUE(layer->roleBaseA->isVisible());
    EXPECT_TRUE(layer->roleBodyA->getActionByTag(GameRoles::kTagWalk));
    EXPECT_FALSE(layer->roleBodyB->getActionByTag(GameRoles::kTagImmortal));

    // The rush must be over before the next die(), because during it the wrong block would be
    // eaten instead of killing. The limit of 240 frames, 4 s, keeps a rush that never ends from
    // hanging the test.
    for (int frame = 0; frame < 240 && layer->roleHolderA->getActionByTag(GameRoles::kTagReviveRush); ++frame)
        engine.step();
    EXPECT_FALSE(layer->roleHolderA->getActionByTag(GameRoles::kTagReviveRush)) << "the rush lasts 6 s";
    // 900 is far above the 80 points needed, so it is not the score that withholds a second offer.
    data()->score = 900;
    die();
    EXPECT_EQ(store()->getIntegerForKey(kKeyDeathCount, 0), 2);
    seconds(1.6f);
    EXPECT_EQ(layer->getChildByTag(GameScene::kTagReviveDialog), nullptr);
    EXPECT_NE(child<GameOver>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Notifications, ReviveTest,
                         ::testing::Values("DIDENTER_BACKGROUND_NOTIFICATION",
                                           "SHARE_SUCCESSFUL_NOTIFICATION"));

// Going to the background counts as a share only after Share has been pressed. The wait of 1 s is
// longer than the 0.8 s revive delay, so a wrongly started revive would show.
TEST_F(DeathTest, LeavingTheAppWithoutPressingShareChangesNothing) {
    GameShareGetLife* dialog = dieAndGetOffer();
    ASSERT_TRUE(dialog);
    NotificationCenter::getInstance()->postNotification("DIDENTER_BACKGROUND_NOTIFICATION");
    seconds(1.0f);
    EXPECT_EQ(layer->getChildByTag(GameScene::kTagReviveDialog), dialog);
    EXPECT_TRUE(layer->isDead);
}

// Share is pressed first so that a request is pending when the offer is declined. Declining has to
// cancel it, or the later notification would revive a run that already shows its game-over
// overlay.
TEST_F(DeathTest, ADeclinedOfferEndsTheRunAndALateShareRevivesNothing) {
    GameShareGetLife* dialog = dieAndGetOffer();
    ASSERT_TRUE(dialog);
    press(dialog, GameShareGetLife::kTagShare);
    press(dialog, GameShareGetLife::kTagDecline);
    EXPECT_EQ(layer->getChildByTag(GameScene::kTagReviveDialog), nullptr);
    EXPECT_NE(child<GameOver>(), nullptr);
    EXPECT_EQ(store()->getIntegerForKey(kKeyFileShare, 0), 1) << "declining keeps today's offer";

    testsupport::clearAudioCalls();
    NotificationCenter::getInstance()->postNotification("DIDENTER_BACKGROUND_NOTIFICATION");
    seconds(1.0f);
    EXPECT_TRUE(layer->isDead);
    EXPECT_EQ(data()->shareReviveRequested, 0);
    EXPECT_EQ(effectCount("sfx-boost03.mp3"), 0);
    // The late notification must not bring up a second overlay either.
    EXPECT_EQ(children<GameOver>().size(), 1u);
}

// The run began with progress 5 and the store now holds 8, so kinds 6, 7 and 8 are new. The score
// is left low, so no revive offer comes first.
TEST_F(DeathTest, EachNewlyUnlockedSpiritIsAnnouncedInTurnBeforeTheGameOver) {
    layer->collisionAtStart = 5;
    store()->setIntegerForKey(kKeyCollision, 8);
    die();
    seconds(1.6f);
    for (int kind = 6; kind <= 8; ++kind) {
        auto dialogs = children<GameGetSpriteLayer>();
        ASSERT_EQ(dialogs.size(), 1u) << "kind " << kind;
        EXPECT_EQ(dialogs[0]->getLocalZOrder(), GameScene::kZSpriteDialog);
        EXPECT_EQ(data()->newSpriteKind, kind);
        // Counts the announcements still to come after this one: 2, 1, then 0.
        EXPECT_EQ(data()->newSpriteCount, 8 - kind);
        EXPECT_EQ(child<GameOver>(), nullptr);
        seconds(0.3f);
        // Closing one dialog brings up the next, and closing the last brings the game-over
        // overlay, so each pass must find exactly one dialog and no overlay.
        press(dialogs[0], GameGetSpriteLayer::kTagClose);
        seconds(0.2f);
    }
    EXPECT_TRUE(children<GameGetSpriteLayer>().empty());
    EXPECT_NE(child<GameOver>(), nullptr);
}

// The run is deliberately not frozen: the block has to be falling, or its standing still under the
// pause scene would prove nothing.
TEST_F(DeathTest, ThePauseButtonFreezesTheRunUnderThePauseScene) {
    Scene* playScene = Director::getInstance()->getRunningScene();
    seconds(1.2f);
    GameObstacles* block = putBlock(1, Vec2(0, 0.8f * visible().height));
    testsupport::clearAudioCalls();
    press(layer, GameScene::kTagPauseItem);
    EXPECT_EQ(effectCount("hit.wav"), 1);
    // The scene change takes effect with a frame, so the running scene is read only after this
    // step.
    engine.step();
    Scene* pause = Director::getInstance()->getRunningScene();
    ASSERT_NE(pause, playScene);
    bool hasPauseLayer = false;
    for (const auto& c : pause->getChildren())
        hasPauseLayer = hasPauseLayer || dynamic_cast<GamePauseScene*>(c.get());
    EXPECT_TRUE(hasPauseLayer);
    // file_size throws when the file does not exist, so a missing picture fails the test just as
    // an empty one does.
    EXPECT_GT(std::filesystem::file_size(std::filesystem::path(engine.writableDir()) / "zanting.jpg"), 0u);

    const float frozenY = block->getPositionY();
    seconds(0.5f);
    EXPECT_EQ(block->getPositionY(), frozenY);
    Director::getInstance()->popScene();
    seconds(0.2f);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), playScene);
    EXPECT_LT(block->getPositionY(), frozenY) << "the run goes on where it stopped";
}

// The tag of the button pressed, and whether it leads to the title rather than to another tutorial
// run.
struct GuideEndCase {
    int tag;
    bool toTitle;
};

class GuideEndButtonTest : public DeathTest, public ::testing::WithParamInterface<GuideEndCase> {};

TEST_P(GuideEndButtonTest, LeavesForTheTitleOrTheTutorialAgain) {
    data()->guideMode = true;
    auto button = Node::create();
    button->setTag(GetParam().tag);
    // The callback is called directly with a plain node, which is enough because the node's tag
    // picks the branch. The button never needs to be in the scene.
    layer->menuCallBack(button.get());
    seconds(1.2f);
    Scene* next = Director::getInstance()->getRunningScene();
    ASSERT_TRUE(next);
    bool title = false, run = false;
    // Looks for both screens, so the test also fails if the wrong one is present. Guide mode must
    // be off for the title and still on for a repeated tutorial.
    for (const auto& c : next->getChildren()) {
        title = title || dynamic_cast<GameStartUI*>(c.get());
        run = run || dynamic_cast<GameScene*>(c.get());
    }
    EXPECT_EQ(title, GetParam().toTitle);
    EXPECT_EQ(run, !GetParam().toTitle);
    EXPECT_EQ(data()->guideMode, !GetParam().toTitle);
}

INSTANTIATE_TEST_SUITE_P(Cases, GuideEndButtonTest,
                         ::testing::Values(GuideEndCase{39, true}, GuideEndCase{40, false}));

// The weather is set before the death, so the revive has a rain scene to resume; its timer has to
// be running again afterwards.
TEST_F(DeathTest, TheWeatherComesBackWithARevive) {
    layer->initBackgroundThree(); // the rain scene
    ASSERT_TRUE(layer->isScheduled(GameScene::kTimerCreateRain));
    GameShareGetLife* dialog = dieAndGetOffer();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(layer->isScheduled(GameScene::kTimerCreateRain)) << "a death stops every timer";
    press(dialog, GameShareGetLife::kTagShare);
    NotificationCenter::getInstance()->postNotification("SHARE_SUCCESSFUL_NOTIFICATION");
    // 1.5 s is past the 0.8 s revive delay.
    seconds(1.5f);
    ASSERT_FALSE(layer->isDead);
    EXPECT_TRUE(layer->isScheduled(GameScene::kTimerCreateRain));
    // Drops from before the death may still be listed, so new rain is shown by the count growing,
    // not by its being above zero.
    const size_t drops = layer->weather().drops(WeatherKind::Rain).size();
    seconds(2.0f);
    EXPECT_GT(layer->weather().drops(WeatherKind::Rain).size(), drops) << "it rains again";
}

// A finger that flew the monsters out and stays down while they die is still held by the play layer
// when the offer opens; wherever it lifts, the revived pair must end on the trunk and obey the next touch.
struct HeldThroughReviveCase {
    const char* name;
    float liftAfterRevive; // seconds after the share; negative lifts while the offer still shows
};

class HeldThroughReviveTest : public DeathTest,
                              public ::testing::WithParamInterface<HeldThroughReviveCase> {};

TEST_P(HeldThroughReviveTest, ThePairEndsOnTheTrunkAndTheRunStaysSteerable) {
    // An id of its own keeps this finger apart from the one press() uses and from fingers 1 and 2
    // at the end.
    constexpr int kHeld = 7;
    engine.touchDown(rightHalf(), kHeld);
    engine.step(3);
    ASSERT_FALSE(layer->rolesOnPillar);
    engine.touchMove(rightHalf() + Vec2(-30, 20), kHeld);
    GameShareGetLife* dialog = dieAndGetOffer();
    ASSERT_TRUE(dialog);
    const float lift = GetParam().liftAfterRevive;
    // A negative value lifts the finger before Share is pressed, while the offer is still open.
    if (lift < 0) engine.touchUp(rightHalf(), kHeld);
    press(dialog, GameShareGetLife::kTagShare); // another finger
    NotificationCenter::getInstance()->postNotification("SHARE_SUCCESSFUL_NOTIFICATION");
    // Splits a fixed 7 s after the share at the moment of the lift: 0.95 becomes 0.95 s held and
    // 6.05 s after. Negative values give 0 and 7, and 8 gives 7 and 0, so all the cases are
    // checked at the same time, after the 0.8 s delay and the 6 s rush.
    const float heldFor = std::clamp(lift, 0.0f, 7.0f);
    seconds(heldFor);
    // Skipped for -1, whose finger is already up, and for 8, whose finger stays down through the
    // rest of the test.
    if (lift >= 0 && lift <= 7.0f) engine.touchUp(rightHalf(), kHeld);
    seconds(7.0f - heldFor);
    ASSERT_FALSE(layer->isDead);
    ASSERT_FALSE(layer->roleHolderA->getActionByTag(GameRoles::kTagReviveRush));
    EXPECT_TRUE(layer->rolesOnPillar);
    EXPECT_LT(layer->roleHolderA->getPosition().distance(layer->rolePoints[1]), 0.01f);
    EXPECT_LT(layer->roleHolderB->getPosition().distance(layer->rolePoints[0]), 0.01f);

    // Stops spawning so that no block can end the run during the steering checks.
    freeze();
    testsupport::clearAudioCalls();
    // A tap on the left swaps the pair, so A must reach point 0, B's former place, within five
    // frames. The press on the right then has to fly them out, even in the case where the first
    // finger is still down.
    engine.touchDown(leftHalf(), 1);
    EXPECT_EQ(effectCount("move.mp3"), 1) << "a tap swaps again";
    engine.step(5);
    EXPECT_LT(layer->roleHolderA->getPosition().distance(layer->rolePoints[0]), 0.01f);
    engine.touchDown(rightHalf(), 2);
    EXPECT_EQ(effectCount("fly.mp3"), 1) << "a press flies them out again";
}

INSTANTIATE_TEST_SUITE_P(Lifts, HeldThroughReviveTest,
                         ::testing::Values(HeldThroughReviveCase{"whileOffered", -1.0f},
                                           HeldThroughReviveCase{"beforeTheRevive", 0.4f},
                                           HeldThroughReviveCase{"duringTheRush", 0.95f},
                                           HeldThroughReviveCase{"afterTheRush", 6.5f},
                                           HeldThroughReviveCase{"never", 8.0f}),
                         [](const auto& p) { return std::string(p.param.name); });
