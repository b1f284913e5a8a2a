// The whole game from a fresh installation with the keyboard alone, and again with a gamepad alone:
// every input goes into SDL's queue and comes out of the window backend as a player's would, and each
// screen on the way is checked as it is reached.
#include "app/AppDelegate.h"
#include "core/GameData.h"
#include "core/StoredKeys.h"
#include "engine/backend/Platform.h"
#include "engine/backend/RenderBackend.h"
#include "engine/backend/SyntheticInput.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/MainLoop.h"
#include "engine/services/UserDefault.h"
#include "play/GameRoles.h"
#include "play/GameScene.h"
#include "scenery/GameAnimation.h"
#include "screens/GameOver.h"
#include "screens/GamePauseScene.h"
#include "screens/GameStartUI.h"
#include "support/HeadlessEngine.h"
#include "support/RunningLayer.h"
#include "support/StandInWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using namespace engine;
using testsupport::runningLayer;

namespace {

/// The four things a player without a finger does, on one kind of device.
struct Controls {
    const char* name;
    const char* swap;
    const char* fly;
    const char* mainButton;
    const char* back;
    bool gamepad;
};
const Controls kKeyboard{"keyboard", "Left", "Space", "Return", "Escape", false};
const Controls kGamepad{"gamepad", "dpleft", "a", "start", "b", true};

GameScene* runningPlay() {
    Scene* s = Director::getInstance()->getRunningScene();
    return s ? dynamic_cast<GameScene*>(s->getChildByTag(GameScene::kLayerTag)) : nullptr;
}

bool settled() {
    return !Director::getInstance()->isInTransition();
}

bool shown(const Ptr<Sprite>& hint) {
    return hint && hint->isVisible();
}

class WholePlayThrough : public ::testing::TestWithParam<Controls> {
protected:
    void SetUp() override {
        ASSERT_TRUE(window_.open(360, 640));
        if (GetParam().gamepad) {
            pad_ = std::make_unique<VirtualGamepad>();
            ASSERT_TRUE(pad_->attached());
        }
        RunOptions o;
        o.headless = true; // no browser, no clipboard
        o.seed = 5;
        o.dataDir = env_.writableDir() + "fresh/";
        UserDefault::resetInstance();
        app_ = std::make_unique<AppDelegate>(o);
        app_->applicationWillLaunch();
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
        loop_ = std::make_unique<FrameLoop>(*app_, hooks_, 0.0);
    }
    void TearDown() override {
        loop_.reset();
        pad_.reset();
        UserDefault::resetInstance();
        window_.close();
    }

    /// One frame: the window's events into the game, then a fixed step.
    void frame() {
        loop_->dispatch(window_.poll());
        env_.step();
        ++frames_;
    }
    /// Steps until `reached` holds; false when it did not within the seconds given.
    bool until(const std::function<bool()>& reached, float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (reached()) return true;
            frame();
        }
        return reached();
    }
    void hold(const char* control, bool down) {
        if (pad_)
            pad_->setButton(control, down);
        else
            ASSERT_TRUE(pushSyntheticKey(control, down)) << control;
    }
    /// Down for one frame (a pad's buttons are read once per frame), then up.
    void press(const char* control) {
        hold(control, true);
        frame();
        hold(control, false);
        frame();
    }

    /// Plays the tutorial by its hints until it hands over to the first real run.
    void followTutorial() {
        bool flying = false;
        int quietFor = 0;
        // The tutorial scene itself clears the mode just before it fades over to the new run.
        GameScene* tutorial = runningPlay();
        auto handedOver = [tutorial] {
            return settled() && runningPlay() && runningPlay() != tutorial &&
                   !GameData::getInstance()->guideMode;
        };
        for (int i = 0; i < 60 * 60 && !handedOver(); ++i) {
            frame();
            GameScene* play = runningPlay();
            if (!play || !GameData::getInstance()->guideMode) continue;
            ASSERT_FALSE(play->isDead) << "the tutorial ended in a death";
            if (flying) {
                if (!shown(play->longPressHint)) {
                    hold(GetParam().fly, false);
                    flying = false;
                    quietFor = 0;
                }
                continue;
            }
            // One input at a time, each after the swap of the last has finished.
            const bool moving = play->roleHolderA->getActionByTag(GameRoles::kTagChangeSide) ||
                                play->roleHolderA->getActionByTag(GameRoles::kTagFly) ||
                                play->roleHolderB->getActionByTag(GameRoles::kTagChangeSide);
            if (++quietFor < 12 || moving) continue;
            if (shown(play->longPressHint)) {
                hold(GetParam().fly, true);
                flying = true;
            } else if (shown(play->tapHint)) {
                press(GetParam().swap);
                quietFor = 0;
            }
        }
        ASSERT_TRUE(handedOver()) << "the tutorial did not hand over to a run";
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(kKeyNewGuide, 0), 1)
            << "the tutorial counts as done";
    }

    testsupport::HeadlessEngine env_{360, 640};
    testsupport::StandInWindow window_;
    std::unique_ptr<VirtualGamepad> pad_;
    std::unique_ptr<AppDelegate> app_;
    RunHooks hooks_;
    std::unique_ptr<FrameLoop> loop_;
    int frames_ = 0;
};

TEST_P(WholePlayThrough, FromTheIntroThroughTheTutorialARunAndItsEndBackToTheTitle) {
    const Controls& c = GetParam();
    ASSERT_TRUE(runningLayer<GameAnimation>()) << "a fresh installation opens on the intro";
    ASSERT_TRUE(until([] { return runningLayer<GameAnimation>()->storyFinished; }, 20));
    press(c.swap); // any finger goes on from the story
    auto onTitle = [] {
        GameStartUI* title = runningLayer<GameStartUI>();
        return settled() && title && title->buttonsEnabled;
    };
    ASSERT_TRUE(until(onTitle, 5)) << "the intro did not lead to the title";

    press(c.mainButton); // Play
    ASSERT_TRUE(until([] { return settled() && runningPlay(); }, 5)) << "Play did not start a run";
    EXPECT_TRUE(GameData::getInstance()->guideMode) << "the first run is the tutorial";
    followTutorial();

    ASSERT_TRUE(until([] { return runningPlay()->isRunning; }, 5)) << "the first real run did not start";
    GameScene* run = runningPlay();
    frame();
    press(c.mainButton); // the run's pause button
    ASSERT_TRUE(until([] { return runningLayer<GamePauseScene>() != nullptr; }, 2))
        << "the run did not pause";
    press(c.mainButton); // continue
    ASSERT_TRUE(until([&] { return runningPlay() == run; }, 2)) << "continue did not return to the same run";

    // Left alone, the monsters meet a block of another colour before long.
    ASSERT_TRUE(until([&] { return run->isDead; }, 60)) << "the run did not end";
    // Whatever comes after the death (a revive offer, new-spirit dialogs), the back key leads past it
    // to the game-over screen, and from there to the title.
    bool sawGameOver = false;
    for (int tries = 0; tries < 12 && !onTitle(); ++tries) {
        until([] { return false; }, 1.5f);
        if (runningPlay() && [&] {
                for (const auto& child : runningPlay()->getChildren())
                    if (dynamic_cast<GameOver*>(child.get())) return true;
                return false;
            }())
            sawGameOver = true;
        press(c.back);
        until(onTitle, 1.5f);
    }
    EXPECT_TRUE(sawGameOver) << "the run's end showed no game-over screen";
    EXPECT_TRUE(onTitle()) << "the back key did not lead to the title";
    EXPECT_GE(UserDefault::getInstance()->getIntegerForKey(kKeyDeathCount, 0), 1);
}

std::string deviceName(const testing::TestParamInfo<Controls>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(OneDeviceAlone, WholePlayThrough, ::testing::Values(kKeyboard, kGamepad),
                         deviceName);

} // namespace
