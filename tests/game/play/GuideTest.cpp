// The guided first run on a real play scene, driven with real touches through its lessons: the frozen
// start, three swaps, the long press, the tap at the first contact, the wave, and the hand-over.
#include "app/AutoPlayer.h"
#include "core/StoredKeys.h"
#include "core/StringMgr.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/services/UserDefault.h"
#include "game/play/PlaySceneFixture.h"
#include "play/GameObstacles.h"
#include "play/GameSprite.h"
#include "screens/GameStartUI.h"

using namespace engine;

namespace {

GameData* data() {
    return GameData::getInstance();
}

// A missing entry reads as 0, the same as a tutorial that has not been completed.
int storedNewGuide() {
    return UserDefault::getInstance()->getIntegerForKey(kKeyNewGuide, 0);
}

// A normal run creates no hints, so null counts as not shown.
bool shown(const Node* hint) {
    return hint && hint->isVisible();
}

// Looks only at the direct children of the running scene and returns the first of type T, or null
// when there is none or no scene runs.
template <class T> T* runningLayer() {
    Scene* s = Director::getInstance()->getRunningScene();
    if (!s) return nullptr;
    for (const auto& c : s->getChildren())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

// Appends all nodes of type T below and including root, parents before their children. It does not
// empty out, so a vector used again has to be cleared first.
template <class T> void collect(Node* root, std::vector<T*>& out) {
    if (auto* t = dynamic_cast<T*>(root)) out.push_back(t);
    for (const auto& c : root->getChildren())
        collect(c.get(), out);
}

} // namespace

// Each helper plays the tutorial up to a certain lesson by calling the one before it, so a test
// can start in the middle. The assertions inside them stop only the helper itself.
class GuideTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        data()->roleColorA = 2;
        data()->roleColorB = 3;
        // The tutorial is chosen while the scene is built, so this has to come before startRun.
        data()->guideMode = true;
        data()->guideExitTarget = 2;
        layer = startRun();
        ASSERT_NE(layer, nullptr);
    }

    // Adding 0.5 rounds to the nearest step, as a product slightly below a whole number would
    // otherwise lose one: 1.1 s becomes 66 steps.
    void seconds(float s) { engine.step(static_cast<int>(s * 60 + 0.5f)); }
    Vec2 aPos() const { return layer->roleHolderA->getPosition(); }
    // True only during the movement itself; once A has arrived outside, its position has to be
    // compared instead.
    bool aFlying() const { return layer->roleHolderA->getActionByTag(GameRoles::kTagFly) != nullptr; }

    /// A left-half tap, then time for the swap and the tutorial's 0.1 s resume.
    void tapLeft() {
        engine.touchDown(leftHalf());
        engine.touchUp(leftHalf());
        seconds(0.2f);
    }
    void pressRight() { engine.touchDown(rightHalf()); }
    void release() { engine.touchUp(rightHalf()); }

    /// Steps until `done` holds, at most `limit` seconds; true if it did.
    template <class F> bool stepUntil(F done, float limit) {
        // The condition is tested before each step, so nothing is stepped if it already holds.
        // After the limit it is tested once more for the result.
        for (int i = 0; i < static_cast<int>(limit * 60) && !done(); ++i)
            engine.step();
        return done();
    }

    void tapLesson() {
        for (int i = 0; i < 3; ++i)
            tapLeft();
        ASSERT_EQ(layer->guideTapCount, 3);
    }
    void longPressLesson() {
        tapLesson();
        pressRight();
        // A little more than the one second the lesson asks for, which leaves a few steps to
        // spare.
        seconds(1.1f);
        release();
        ASSERT_TRUE(layer->isRunning);
    }
    /// The run moves until the only inner block touches a monster, then taps until it is eaten.
    void firstContactLesson() {
        longPressLesson();
        ASSERT_TRUE(stepUntil([&] { return layer->guideStage == 1; }, 10));
        // One tap may bring the wrong colour to the block, and then another is needed. The limit
        // of four keeps a failure from looping forever.
        for (int i = 0; i < 4 && layer->guideStage != 2; ++i) {
            tapLeft();
            seconds(0.2f);
        }
        ASSERT_EQ(layer->guideStage, 2);
    }
    void reachWave() {
        firstContactLesson();
        ASSERT_TRUE(stepUntil([&] { return layer->guideWaveFrozen; }, 10));
    }
    /// Taps until the tutorial judges the next flight right, then holds the press.
    void finishTutorial() {
        reachWave();
        // How many taps it takes depends on which side the monsters stand on and on the colours of
        // the wave.
        for (int i = 0; i < 4 && !layer->guideJudged; ++i)
            tapLeft();
        ASSERT_TRUE(layer->guideJudged);
        pressRight();
        seconds(1.1f);
        ASSERT_TRUE(layer->guideFinished);
    }

    // After the scene has been replaced, the tests only compare this address and no longer reach
    // through it.
    GameScene* layer = nullptr;
};

TEST_F(GuideTest, StartsFrozenWithTheTapHints) {
    // The hints stand in the middle of the half they refer to, at a quarter and three quarters of
    // the width. All four exist from the start, but only the tap pair is visible.
    const struct {
        Sprite* hint;
        float fx, fy;
        bool visible;
    } hints[] = {{layer->tapHint, 0.25f, GameScene::kGuideHintY, true},
                 {layer->tapHand, 0.25f, GameScene::kGuideHandY, true},
                 {layer->longPressHint, 0.75f, GameScene::kGuideHintY, false},
                 {layer->longPressHand, 0.75f, GameScene::kGuideHandY, false}};
    for (const auto& h : hints) {
        ASSERT_TRUE(h.hint);
        EXPECT_EQ(h.hint->getParent(), layer);
        EXPECT_EQ(h.hint->getLocalZOrder(), GameScene::kZDialogs);
        EXPECT_NEAR(h.hint->getPositionX(), h.fx * visible().width, 0.01f);
        EXPECT_NEAR(h.hint->getPositionY(), h.fy * visible().height, 0.01f);
        EXPECT_EQ(h.hint->isVisible(), h.visible);
    }
    // One block is already in place although nothing moves yet; it is the block for the first
    // contact.
    ASSERT_EQ(layer->obstacleList().size(), 1u);
    const float y = layer->obstacleList()[0]->getPositionY();
    seconds(3);
    EXPECT_FALSE(layer->isRunning);
    EXPECT_EQ(layer->obstacleList()[0]->getPositionY(), y);
    // Without these timers no further blocks or movement can begin by themselves, however long the
    // player waits.
    EXPECT_FALSE(layer->isScheduled(GameScene::kTimerCreateObs));
    EXPECT_FALSE(layer->isScheduled(GameScene::kTimerCreateAction));
}

TEST_F(GuideTest, ThreeSwapsThenOnlyTheLongPress) {
    const Vec2 start = aPos();
    pressRight();
    // 0.2 s would be enough to see a flight; A has not left its place even then.
    seconds(0.2f);
    release();
    EXPECT_EQ(aPos(), start) << "a press before the swaps does not fly";
    EXPECT_EQ(layer->guideTapCount, 0);

    // The hints change with the third tap: tapHint is shown after taps 1 and 2, and after tap 3
    // only the long-press pair is.
    for (int taps = 1; taps <= 3; ++taps) {
        tapLeft();
        EXPECT_EQ(layer->guideTapCount, taps);
        EXPECT_EQ(shown(layer->tapHint), taps < 3);
        EXPECT_EQ(shown(layer->longPressHint), taps == 3);
        EXPECT_EQ(shown(layer->longPressHand), taps == 3);
    }
    // An odd number of swaps ends on the opposite side.
    EXPECT_NE(aPos(), start) << "three swaps leave A on the other side";
    const Vec2 afterSwaps = aPos();
    tapLeft();
    EXPECT_EQ(aPos(), afterSwaps) << "a tap is not taken once the long press is asked for";
    EXPECT_EQ(layer->guideTapCount, 3);
    EXPECT_FALSE(layer->isRunning);
}

TEST_F(GuideTest, TheMidlineIsTheRightHalfAsInARun) {
    const Vec2 start = aPos();
    // Exactly half the width is the edge case: a tap needs an x strictly below it.
    const Vec2 midline(0.5f * visible().width, 0.5f * visible().height);
    engine.touchDown(midline);
    seconds(0.3f);
    EXPECT_EQ(aPos(), start) << "a press on the midline before the swaps does not fly";
    EXPECT_EQ(layer->guideTapCount, 0) << "nor is it a tap";
    engine.touchUp(midline);
}

TEST_F(GuideTest, ALongPressHeldOneSecondStartsTheRun) {
    tapLesson();
    const Vec2 onTrunk = aPos();
    pressRight();
    seconds(0.9f);
    // After 0.9 s the flight may be over already, so either a running flight or a changed position
    // will do.
    EXPECT_TRUE(aFlying() || aPos() != onTrunk) << "the press flies out";
    release();
    seconds(0.2f);
    EXPECT_FALSE(layer->isRunning) << "0.9 s is too short";
    EXPECT_EQ(aPos(), onTrunk);
    EXPECT_TRUE(shown(layer->longPressHint));

    pressRight();
    // 59 steps are just short of a second and 61 just past it. The count starts anew with this
    // press; the 0.9 s of the first one do not carry over.
    engine.step(59);
    EXPECT_FALSE(layer->isRunning);
    engine.step(2);
    EXPECT_TRUE(layer->isRunning);
    // -1 marks the lesson as done, which sets it apart from any real number of taps.
    EXPECT_EQ(layer->guideTapCount, -1);
    EXPECT_FALSE(shown(layer->longPressHint));
    EXPECT_FALSE(shown(layer->longPressHand));
    EXPECT_FALSE(layer->guideCanResume);
    // Still held: the monsters come back onto the trunk by themselves a second later.
    EXPECT_FALSE(layer->rolesOnPillar);
    // The finger is still down, so this return does not come from a release.
    seconds(1.0f);
    EXPECT_TRUE(layer->rolesOnPillar);
    EXPECT_EQ(aPos(), onTrunk);
    // Lifting the finger afterwards has no further job, as the monsters are on the trunk already.
    release();
    const float y = layer->obstacleList()[0]->getPositionY();
    engine.step();
    EXPECT_LT(layer->obstacleList()[0]->getPositionY(), y) << "the only block comes down";
}

TEST_F(GuideTest, TheFirstContactWaitsForATap) {
    longPressLesson();
    ASSERT_TRUE(stepUntil([&] { return layer->guideStage == 1; }, 10));
    EXPECT_TRUE(shown(layer->tapHint));
    EXPECT_TRUE(shown(layer->tapHand));
    EXPECT_FALSE(layer->guideCanResume);
    ASSERT_EQ(layer->obstacleList().size(), 1u);
    auto* block = static_cast<GameObstacles*>(layer->obstacleList()[0].get());
    // The block has the colour of the monster it touches, so the asked-for tap brings the wrong one.
    const Rect aBox = layer->roleHolderA->getBoundingBox();
    // The block may touch either monster, depending on its lane, so the one it overlaps is looked
    // up.
    GameRoles* touched =
        aBox.intersectsRect(block->getBoundingBox()) ? layer->roleHolderA.get() : layer->roleHolderB.get();
    // If A touches the block and the block has A's colour, the first tap brings B to it, which is
    // wrong. The second tap brings A back, and the block is eaten.
    block->setMyTag(touched->getMyTag());
    const float y = block->getPositionY();
    seconds(1);
    EXPECT_EQ(block->getPositionY(), y) << "frozen at the contact";
    pressRight();
    seconds(0.2f);
    release();
    EXPECT_FALSE(aFlying());
    EXPECT_TRUE(shown(layer->tapHint)) << "the press is refused";

    engine.touchDown(leftHalf());
    engine.touchUp(leftHalf());
    // Three steps are 0.05 s, still before the 0.1 s delay. Four more make about 0.117 s, just
    // after it.
    engine.step(3);
    EXPECT_TRUE(shown(layer->tapHint)) << "the hints go 0.1 s after the tap";
    engine.step(4);
    EXPECT_TRUE(layer->guideCanResume);
    seconds(0.5f);
    // The stage stays at 1 after the wrong colour, so the lesson repeats instead of moving on or
    // ending the run.
    EXPECT_EQ(layer->guideStage, 1);
    EXPECT_TRUE(shown(layer->tapHint)) << "the wrong colour holds the run and asks for a tap again";
    EXPECT_TRUE(shown(layer->tapHand));
    const float heldY = block->getPositionY();
    seconds(0.5f);
    EXPECT_EQ(block->getPositionY(), heldY);
    tapLeft();
    seconds(0.2f);
    ASSERT_EQ(layer->guideStage, 2);
    // One point for the single block that was eaten.
    EXPECT_EQ(data()->score, 1);
    EXPECT_TRUE(layer->guideWaveStarted);
    ASSERT_TRUE(layer->guideBlock());
    EXPECT_EQ(layer->guideBlock()->getTag(), GameScene::kTagWaveBlock);
    seconds(0.5f);
    // The number of rows depends on the length chosen for the wave: two without any, six
    // otherwise, which makes 4 or 12 blocks.
    const size_t rows =
        layer->spawner().state().waveLength == 0 ? 2 : 6; // a tutorial wave of any length has four more rows
    EXPECT_EQ(layer->obstacleList().size(), 2 * rows) << "one block per outer lane and row";
}

TEST_F(GuideTest, TheWaveIsMetWithSwapsAndAHeldPress) {
    reachWave();
    const float gy = layer->guideBlock()->getPositionY();
    // The wave stops when its first block is less than two monster heights above A.
    EXPECT_LT(gy, aPos().y + 2 * layer->roleHolderA->getContentSize().height);
    EXPECT_TRUE(shown(layer->tapHint));
    seconds(0.5f);
    EXPECT_EQ(layer->guideBlock()->getPositionY(), gy) << "frozen in front of the wave";
    pressRight();
    seconds(0.2f);
    release();
    EXPECT_FALSE(aFlying()) << "no flight before the monsters stand right";

    for (int i = 0; i < 4 && !layer->guideJudged; ++i)
        tapLeft();
    ASSERT_TRUE(layer->guideJudged);
    EXPECT_FALSE(shown(layer->tapHint));
    EXPECT_TRUE(shown(layer->longPressHint));
    const Vec2 judged = aPos();
    tapLeft();
    EXPECT_EQ(aPos(), judged) << "taps are refused once they stand right";
    // A and the wave's first block: on one side exactly when they share the colour.
    const float half = 0.5f * visible().width;
    // Both sides of the comparison are booleans, so they must agree: with equal colours A is on
    // the block's side, with different colours on the other, which leaves the block to B. The
    // press then takes each monster outwards to its own colour.
    EXPECT_EQ((judged.x < half) == (layer->guideBlock()->getPositionX() < half),
              layer->roleHolderA->getMyTag() == layer->guideBlock()->getMyTag());

    pressRight();
    // Together the 0.5 s of holding and the 0.6 s after it exceed one second, so this fails if the
    // timer runs on after the release.
    seconds(0.5f);
    release();
    seconds(0.6f);
    EXPECT_FALSE(layer->guideFinished) << "the press must be held a second";
    pressRight();
    seconds(1.1f);
    EXPECT_TRUE(layer->guideFinished);
    EXPECT_FALSE(shown(layer->longPressHint));
    EXPECT_FALSE(shown(layer->longPressHand));
    // Unlike in a normal run, the release does not bring the monsters back once the tutorial is
    // finished.
    const float flownX = aPos().x;
    release();
    engine.step();
    EXPECT_EQ(aPos().x, flownX) << "the monsters stay out to meet the wave";
    const int before = data()->score;
    seconds(2);
    EXPECT_GT(data()->score, before) << "the wave is eaten";
}

// What should run after the tutorial for each exit target; when both flags are false, the tutorial
// scene goes on.
struct HandOverCase {
    int target;
    bool toTitle, toRun;
};

class GuideHandOverTest : public GuideTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(GuideHandOverTest, FourSecondsAfterTheEnd) {
    // Replaces the target set in SetUp; it is read only at the hand-over, so changing it on a
    // running scene still works.
    data()->guideExitTarget = GetParam().target;
    finishTutorial();
    release();
    // The end came about 0.1 s before the press was released. The waits of 2.1, 1.7 and 0.3 s then
    // lead to about 2.2, 3.9 and 4.2 s after it, with the flag written between the last two.
    seconds(2.1f);
    EXPECT_NE(layer->acheBanner->getNumberOfRunningActions(), 0u) << "the tutorial achievement is announced";
    seconds(1.7f);
    EXPECT_EQ(storedNewGuide(), 0);
    seconds(0.3f);
    EXPECT_EQ(storedNewGuide(), 1);
    // Leaves time for the change to the next scene.
    seconds(1.2f);
    EXPECT_EQ(runningLayer<GameStartUI>() != nullptr, GetParam().toTitle);
    // Null when the title is showing, and the same address as layer when nothing was replaced;
    // only a different scene counts as a new run.
    GameScene* next = runningLayer<GameScene>();
    EXPECT_EQ(next != nullptr && next != layer, GetParam().toRun);
    if (GetParam().toRun) {
        EXPECT_FALSE(data()->guideMode);
        EXPECT_FALSE(next->tapHint) << "the normal run has no hints";
    }
    // A target is used up by the hand-over, so it cannot send a later run somewhere else.
    if (GetParam().target != 0)
        EXPECT_EQ(data()->guideExitTarget, 0);
    else
        EXPECT_EQ(runningLayer<GameScene>(), layer) << "no target: the tutorial run goes on";
}

// 1 leads to the title, 2 to a normal run and 0 nowhere.
INSTANTIATE_TEST_SUITE_P(Targets, GuideHandOverTest,
                         ::testing::Values(HandOverCase{1, true, false}, HandOverCase{2, false, true},
                                           HandOverCase{0, false, false}));

TEST_F(GuideTest, ASpiritEndsTheTutorialWithThePanel) {
    longPressLesson();
    auto spirit = GameSprite::create(3);
    // Given B's colour, 3, and placed 5 units inside B's box, so the two overlap in the very next
    // step.
    spirit->setMyTag(3);
    spirit->setAnchorPoint(Vec2(0, 0));
    const Rect b = layer->roleHolderB->getBoundingBox();
    spirit->setPosition(b.origin.x + 5, b.origin.y + 5);
    layer->addChild(spirit, GameScene::kZSpirits, GameScene::kTagRidingSpirit);
    // Being a child of the scene makes it visible; the spawner has to know it as well, because it
    // keeps the spirits of the run.
    layer->spawner().addSpirit(spirit);
    engine.step();

    std::vector<LayerColor*> panels;
    collect(layer, panels);
    ASSERT_EQ(panels.size(), 1u);
    // Only the colour layer is see-through. Its parent keeps 255, so that the texts and buttons
    // beside the layer are not dimmed with it.
    EXPECT_EQ(panels[0]->getOpacity(), 100);
    EXPECT_EQ(panels[0]->getColor(), Color3B::BLACK);
    // The dim lies under the texts and buttons, which stay solid.
    Node* panel = panels[0]->getParent();
    EXPECT_EQ(panel->getLocalZOrder(), GameScene::kZGuideEnd);
    EXPECT_EQ(panel->getOpacity(), 255);
    std::vector<Label*> labels;
    collect(panel, labels);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels[0]->getString(), StringMgr::getInstance()->getValue("GuideEnd"));
    std::vector<MenuItemSprite*> items;
    collect(panel, items);
    ASSERT_EQ(items.size(), 2u);
    // The order comes from the search through the tree, which follows the order in which the
    // children were added.
    EXPECT_EQ(items[0]->getTag(), 39);
    EXPECT_EQ(items[1]->getTag(), 40);
    EXPECT_NEAR(items[1]->getPositionY(), 0.35f * panel->getContentSize().height, 0.01f);
    const float y = layer->obstacleList()[0]->getPositionY();
    seconds(0.5f);
    EXPECT_EQ(layer->obstacleList()[0]->getPositionY(), y) << "the run stops under the panel";
    // A second call, as from another spirit touched in the same run, must not stack another panel
    // on top.
    layer->newGuideEnd();
    // collect only appends, so the panel found earlier would be counted twice.
    panels.clear();
    collect(layer, panels);
    EXPECT_EQ(panels.size(), 1u) << "one panel only";

    // "没懂" plays the tutorial again.
    const Vec2 again = items[1]->getParent()->convertToWorldSpace(items[1]->getPosition());
    engine.touchDown(again);
    engine.touchUp(again);
    seconds(1.2f);
    GameScene* next = runningLayer<GameScene>();
    ASSERT_TRUE(next);
    EXPECT_NE(next, layer);
    // The mode stays on, which is what makes the new scene a tutorial again with its tap hints.
    EXPECT_TRUE(data()->guideMode);
    EXPECT_TRUE(shown(next->tapHint));
}

TEST_F(GuideTest, ANormalRunHasNoTutorial) {
    data()->guideMode = false;
    // SetUp has already started a tutorial, so a second scene is started and layer is pointed at
    // it.
    layer = startRun();
    ASSERT_TRUE(layer);
    EXPECT_FALSE(layer->tapHint);
    EXPECT_FALSE(layer->longPressHint);
    // A normal run starts by itself after one second, without any lesson.
    seconds(1.1f);
    EXPECT_TRUE(layer->isRunning);
    pressRight();
    engine.step(2);
    EXPECT_TRUE(aFlying() || !layer->rolesOnPillar) << "the first press flies out at once";
    release();
    seconds(0.5f);
    // The counters and timers of the tutorial stay untouched even though a press was made, so a
    // normal run does not pass through its code for taps and long presses.
    EXPECT_EQ(layer->guideTapCount, 0);
    EXPECT_FALSE(layer->guideLongPressDone);
    EXPECT_FALSE(layer->isScheduled(GameScene::kTimerCheckTimer));
    EXPECT_FALSE(layer->isScheduled(GameScene::kTimerCallBackMenu));
}

TEST_F(GuideTest, TheAutoPlayerFollowsTheHintsToTheEnd) {
    AutoPlayer player;
    uint64_t steps = 0;
    ASSERT_TRUE(stepUntil(
        [&] {
            // The player acts from inside the condition, which is called before every step, so
            // each of its touches is followed by a step. Its own step count begins at 1.
            player.afterStep(++steps);
            return layer->guideFinished;
        },
        30));
    // The script records a press at three quarters of the width, where the long-press hint stands,
    // so the player did reach that lesson.
    EXPECT_NE(player.script().find(" down 0.750"), std::string::npos);
}
