/*
 * Checks the pause screen, which is pushed as a scene of its own over the run and shows a frozen
 * picture of it. Continue pops back to the scene below, while Home and Restart store a better
 * score, clear the run's values and fade to another scene. Scene changes are checked after at
 * least one engine step, because a press alone does not complete them. The leave cases share one
 * parameterised test, so both buttons must keep the same rules.
 */
#include "screens/GamePauseScene.h"

#include "ScreenFixture.h"
#include "core/StoredKeys.h"
#include "engine/scene/RenderTexture.h"
#include "engine/services/UserDefault.h"
#include "play/GameScene.h"
#include "screens/GameStartUI.h"

using namespace engine;

namespace {

class GamePauseSceneTest : public ScreenTest {
protected:
    /// A plain scene stands for the frozen run underneath; the pause scene is pushed over it.
    void pauseOverARun() {
        // The run needs a step to become the running scene before the pause is pushed over it. The
        // stack then holds two scenes, which the tests use to tell paused from resumed.
        director()->runWithScene(Scene::create());
        engine.step();
        const Size vs = director()->getVisibleSize();
        picture = RenderTexture::create(static_cast<int>(vs.width), static_cast<int>(vs.height));
        ASSERT_TRUE(picture);
        director()->pushScene(GamePauseScene::createScene(picture, true));
        engine.step();
        ASSERT_EQ(director()->getSceneStackSize(), 2u);
    }
    Ptr<RenderTexture> picture;
};

TEST_F(GamePauseSceneTest, TheFrozenPictureLiesGreyUnderThePauseLayer) {
    // Both values are tried because the flag must reach the sprite unchanged.
    for (bool flipped : {true, false}) {
        auto frozen = RenderTexture::create(64, 32);
        ASSERT_TRUE(frozen);
        auto scene = GamePauseScene::createScene(frozen, flipped);
        ASSERT_TRUE(scene);
        ASSERT_EQ(scene->getChildrenCount(), 2u);
        // Child order is draw order here: the picture comes first and the pause layer second, so
        // the buttons lie on top.
        auto* sprite = dynamic_cast<Sprite*>(scene->getChildren()[0].get());
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->getTexture(), frozen->getTexture());
        EXPECT_EQ(sprite->isFlippedY(), flipped);
        EXPECT_EQ(sprite->getColor(), Color3B(166, 166, 166));
        const Size vs = director()->getVisibleSize();
        EXPECT_EQ(sprite->getPosition(), Vec2(0.5f * vs.width, 0.5f * vs.height));
        EXPECT_TRUE(dynamic_cast<GamePauseScene*>(scene->getChildren()[1].get()));
    }
}

TEST_F(GamePauseSceneTest, ContinuePopsBackToTheRun) {
    pauseOverARun();
    Scene* pause = director()->getRunningScene();
    press(GamePauseScene::kTagContinue);
    EXPECT_EQ(effectCount("hit.wav"), 1);
    // The stack is read only after this step, which lets the pop take effect.
    engine.step();
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_NE(director()->getRunningScene(), pause);
}

TEST_F(GamePauseSceneTest, ButtonsWaitWhileLocked) {
    pauseOverARun();
    GameData::getInstance()->menuLocked = 1;
    for (int tag : {GamePauseScene::kTagContinue, GamePauseScene::kTagHome, GamePauseScene::kTagRestart})
        press(tag);
    // Longer than the longest fade in the leave cases, 1.0 s, so a scene change that ignored the
    // lock would be noticed.
    seconds(1.5f);
    EXPECT_EQ(effectCount("hit.wav"), 0);
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    EXPECT_TRUE(runningLayer<GamePauseScene>());
}

// The button, the run's score, the best stored before and after, the length of the fade in
// seconds, and whether it leads to the title or to a new run.
struct LeaveCase {
    int tag, score, best, storedBest;
    float fade;
    bool toTitle;
};

class GamePauseLeaveTest : public GamePauseSceneTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(GamePauseLeaveTest, KeepsABetterBestClearsTheScoreAndFadesToTheNextScene) {
    const LeaveCase& c = GetParam();
    pauseOverARun();
    UserDefault::getInstance()->setIntegerForKey(kKeyTopScore, c.best);
    GameData::getInstance()->score = c.score;
    GameData::getInstance()->lastScore = c.score;
    press(c.tag);
    // The second press comes before any engine step, so the lock has to work from the first press
    // on and not from the start of the fade.
    press(c.tag);
    EXPECT_EQ(effectCount("hit.wav"), 1) << "a second press does nothing";
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(kKeyTopScore, 0), c.storedBest);
    EXPECT_EQ(GameData::getInstance()->score, 0);
    EXPECT_EQ(GameData::getInstance()->lastScore, 0);
    engine.step();
    EXPECT_TRUE(director()->isInTransition());
    // Checks the fade from both sides: still running about 0.1 s before its end, over about 0.1 s
    // after it. For the 0.5 s fade that means looks near 0.4 s and 0.6 s.
    seconds(c.fade - 0.1f);
    EXPECT_TRUE(director()->isInTransition()) << "the fade lasts " << c.fade << " s";
    seconds(0.2f);
    EXPECT_FALSE(director()->isInTransition());
    if (c.toTitle)
        EXPECT_TRUE(runningLayer<GameStartUI>());
    else
        EXPECT_TRUE(runningLayer<GameScene>());
    EXPECT_EQ(GameData::getInstance()->menuLocked, 0) << "the new scene releases the lock";
}

// Covers a higher score (50 over 10), a lower one (10 leaves 50), a tie (30) and a first best (40
// over 0).
INSTANTIATE_TEST_SUITE_P(HomeAndRestart, GamePauseLeaveTest,
                         ::testing::Values(LeaveCase{GamePauseScene::kTagHome, 50, 10, 50, 0.5f, true},
                                           LeaveCase{GamePauseScene::kTagHome, 10, 50, 50, 0.5f, true},
                                           LeaveCase{GamePauseScene::kTagRestart, 30, 30, 30, 1.0f, false},
                                           LeaveCase{GamePauseScene::kTagRestart, 40, 0, 40, 1.0f, false}));

} // namespace
