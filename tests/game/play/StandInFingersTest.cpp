// Keys and gamepads as the finger, through a real window's event pump: events go into SDL's queue and
// come out of the window backend into the game exactly as a player's would.
#include "engine/backend/Platform.h"
#include "engine/backend/SyntheticInput.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/MainLoop.h"
#include "game/play/PlaySceneFixture.h"
#include "screens/GameStartUI.h"
#include "support/StandInWindow.h"

#include <cstdlib>
#include <memory>

using namespace engine;

namespace {

class QuietApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class StandInFingersTest : public PlaySceneTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(window_.open(450, 800));
        PlaySceneTest::SetUp();
        loop_ = std::make_unique<FrameLoop>(app_, hooks_, 0.0);
    }
    void TearDown() override {
        loop_.reset();
        window_.close();
    }

    /// One frame: the window's events into the game, then a fixed step.
    void frame(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            loop_->dispatch(window_.poll());
            engine.step();
        }
    }
    void key(const char* name, bool down, bool repeat = false) {
        ASSERT_TRUE(pushSyntheticKey(name, down, repeat)) << name;
    }

    QuietApp app_;
    RunHooks hooks_;
    testsupport::StandInWindow window_;
    std::unique_ptr<FrameLoop> loop_;
};

TEST_F(StandInFingersTest, HeldSpaceFliesOutAndReleaseSnapsBackWhileRepeatsDoNothing) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    GameRoles* a = play->roleHolderA;
    key("Space", true);
    frame(4);
    EXPECT_EQ(a->getPosition(), play->flyPoints[1]);
    // The keyboard's auto-repeat while held neither lifts nor presses again.
    key("Space", true, true);
    key("Space", true, true);
    frame(2);
    EXPECT_EQ(a->getPosition(), play->flyPoints[1]);
    EXPECT_EQ(effectCount("fly.mp3"), 1);
    key("Space", false);
    frame();
    EXPECT_TRUE(play->rolesOnPillar);
    EXPECT_EQ(a->getPosition(), play->rolePoints[1]);
}

TEST_F(StandInFingersTest, LeftArrowAndATapTheLeftHalfOncePerPress) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    GameRoles* a = play->roleHolderA;
    key("Left", true);
    key("Left", true, true);
    frame();
    key("Left", false);
    frame(6);
    EXPECT_EQ(effectCount("move.mp3"), 1);
    EXPECT_EQ(a->getPosition(), play->rolePoints[0]);
    key("A", true);
    frame();
    key("A", false);
    frame(6);
    EXPECT_EQ(effectCount("move.mp3"), 2);
    EXPECT_EQ(a->getPosition(), play->rolePoints[1]);
}

TEST_F(StandInFingersTest, EnterPressesTheTitlesPlayButton) {
    Director* d = Director::getInstance();
    d->runWithScene(GameStartUI::createScene());
    frame(30);
    ASSERT_FALSE(d->isInTransition());
    key("Return", true);
    frame();
    key("Return", false);
    frame();
    EXPECT_EQ(GameData::getInstance()->menuLocked, 1); // the Play press locks the menu at once
    frame(80);
    EXPECT_TRUE(d->isInTransition()); // and fades into a run
}

TEST_F(StandInFingersTest, EnterPausesARunAndMeansGotItOnTheTutorialsEndPanel) {
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    frame(70);
    Director* d = Director::getInstance();
    Scene* run = d->getRunningScene();
    key("Return", true);
    frame();
    key("Return", false);
    frame(2);
    EXPECT_NE(d->getRunningScene(), run) << "the pause screen is pushed over the run";
    d->popScene();
    frame();

    GameData::getInstance()->guideMode = true;
    play->newGuideEnd();
    frame();
    key("Return", true);
    frame();
    key("Return", false);
    frame();
    EXPECT_FALSE(GameData::getInstance()->guideMode) << "Got it ends the tutorial";
    EXPECT_TRUE(d->isInTransition()); // towards the title
}

TEST_F(StandInFingersTest, GamepadFliesSwapsAndLetsGoWhenUnplugged) {
    VirtualGamepad pad;
    ASSERT_TRUE(pad.attached());
    frame(); // the pad arrives as a connected controller
    GameScene* play = startRun();
    ASSERT_NE(play, nullptr);
    GameRoles* a = play->roleHolderA;

    pad.setButton("a", true);
    frame(4);
    EXPECT_EQ(a->getPosition(), play->flyPoints[1]);
    pad.setButton("a", false);
    frame();
    EXPECT_EQ(a->getPosition(), play->rolePoints[1]);

    pad.setButton("dpleft", true);
    frame();
    pad.setButton("dpleft", false);
    frame(6);
    EXPECT_EQ(a->getPosition(), play->rolePoints[0]);

    // The stick pushed left swaps back; wobbling near the threshold does not tap again.
    pad.setLeftStickX(-0.9f);
    frame();
    pad.setLeftStickX(-0.45f);
    frame();
    pad.setLeftStickX(-0.9f);
    frame();
    pad.setLeftStickX(0);
    frame(6);
    EXPECT_EQ(effectCount("move.mp3"), 2);
    EXPECT_EQ(a->getPosition(), play->rolePoints[1]);

    // Pulled out while the shoulder button holds the monsters out: they come back.
    pad.setButton("rightshoulder", true);
    frame(4);
    EXPECT_EQ(a->getPosition(), play->flyPoints[1]);
    pad.detach();
    frame(2);
    EXPECT_TRUE(play->rolesOnPillar);
    EXPECT_EQ(a->getPosition(), play->rolePoints[1]);
}

} // namespace
