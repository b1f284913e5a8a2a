// A missing frame, picture, sound or table is quiet for the player and only logged. These runs visit
// every screen in both languages and fail on any such line, so a name that stopped resolving is noticed.
#include "achievements/GameAchievement.h"
#include "app/AppDelegate.h"
#include "app/AutoPlayer.h"
#include "app/WidgetsDemoScene.h"
#include "core/GameData.h"
#include "core/StoredKeys.h"
#include "core/StringMgr.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MainLoop.h"
#include "engine/scene/RenderTexture.h"
#include "engine/services/UserDefault.h"
#include "game/play/RunArrangement.h"
#include "play/GameScene.h"
#include "scenery/GameAnimation.h"
#include "scenery/GameCollection.h"
#include "screens/GameGetSpriteLayer.h"
#include "screens/GameOver.h"
#include "screens/GamePauseScene.h"
#include "screens/GameSettingLayer.h"
#include "screens/GameShareGetLife.h"
#include "screens/GameStartUI.h"
#include "screens/TimeLimitTips.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// Collects what the engine logs while it lives, and names the lines that report something missing.
class MissingNames {
public:
    MissingNames() {
        setLogSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    ~MissingNames() { setLogSink({}); }
    MissingNames(const MissingNames&) = delete;
    MissingNames& operator=(const MissingNames&) = delete;

    std::string report() const {
        std::string out;
        for (const std::string& line : lines_) {
            std::string lower = line;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (lower.find("missing") != std::string::npos || lower.find("not found") != std::string::npos)
                out += line + "\n";
        }
        return out;
    }

private:
    std::vector<std::string> lines_;
};

// The whole application from a fresh installation: the intro story, the title, the tutorial run and the
// runs after it, played by the auto player through deaths and the end-of-run screens.
class QuietApplication : public ::testing::TestWithParam<const char*> {};

TEST_P(QuietApplication, PlaysFromTheFirstLaunchWithoutMissingNames) {
    testsupport::HeadlessEngine env;
    MissingNames missing;
    RunOptions o;
    o.headless = true;
    o.frames = 60 * 90;
    o.seed = 5;
    o.width = 180;
    o.height = 320;
    o.language = GetParam();
    o.dataDir = env.writableDir() + "run/";
    o.extra["autoplay"] = env.writableDir() + "played.txt";
    UserDefault::resetInstance();
    AppDelegate app(o);
    bool played = false;
    RunHooks hooks = app.runHooks();
    auto afterStep = hooks.afterStep;
    hooks.afterStep = [&](uint64_t steps) {
        if (afterStep) afterStep(steps);
        Scene* s = Director::getInstance()->getRunningScene();
        if (s && dynamic_cast<GameScene*>(s->getChildByTag(GameScene::kLayerTag))) played = true;
    };
    EXPECT_EQ(runApplication(app, o, hooks), 0);
    EXPECT_TRUE(played) << "the run never reached play";
    EXPECT_EQ(missing.report(), "");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, QuietApplication, ::testing::Values("en", "zh"));

// The screens the auto player does not reach, each shown on its own for a few seconds, in both
// languages and in the holiday season.
struct Screen {
    const char* name;
    std::function<void()> show;
};

class QuietScreens : public testsupport::EngineTest {
protected:
    void SetUp() override {
        GameData::getInstance()->resetToDefaults();
        AppDelegate::loadResoures();
    }
    void TearDown() override { setWallClock({}); }

    static Director* director() { return Director::getInstance(); }
    static void run(Ptr<Scene> scene) {
        if (director()->getRunningScene())
            director()->replaceScene(scene);
        else
            director()->runWithScene(scene);
    }
    static void overlay(Ptr<Node> layer) {
        auto scene = Scene::create();
        scene->addChild(layer);
        run(scene);
    }

    void visitEveryScreen() {
        const std::vector<Screen> screens = {
            {"intro story", [] { run(GameAnimation::createScene()); }},
            {"title", [] { run(GameStartUI::createScene()); }},
            {"settings", [] { overlay(GameSettingLayer::create()); }},
            {"collection", [] { overlay(GameCollection::create()); }},
            {"achievements", [] { overlay(GameAchievement::create()); }},
            {"play-time reminder", [] { overlay(TimeLimitTips::create()); }},
            {"game over", [] { overlay(GameOver::create()); }},
            {"revive offer", [] { overlay(GameShareGetLife::create()); }},
            {"new spirit",
             [] {
                 GameData::getInstance()->newSpriteCount = 2;
                 GameData::getInstance()->newSpriteKind = 36;
                 overlay(GameGetSpriteLayer::create());
             }},
            {"pause",
             [] {
                 auto picture = RenderTexture::create(64, 64);
                 run(GamePauseScene::createScene(picture, true));
             }},
            {"widgets demo", [] { run(WidgetsDemoScene::create()); }},
            {"every scenery of a run", [this] { everyScenery(); }},
        };
        for (const Screen& screen : screens) {
            SCOPED_TRACE(screen.name);
            MissingNames missing;
            screen.show();
            engine.step(60 * 4);
            EXPECT_EQ(missing.report(), "") << screen.name;
        }
    }

    // A run with all six backgrounds built, so their frames, weather and the special spirit are drawn.
    void everyScenery() {
        auto scene = GameScene::createScene();
        run(scene);
        engine.step();
        auto* play = static_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
        play->initBackgroundTwo();
        play->initBackgroundThree();
        play->initBackgroundFour();
        play->initBackgroundFive();
        play->initBackgroundSix();
        for (int i = 0; i < 60 * 2; ++i) {
            sceneryStep(*play);
            engine.step();
        }
    }
};

TEST_F(QuietScreens, EveryScreenInEnglish) {
    director()->setLanguageCode("en");
    StringMgr::getInstance()->reload();
    visitEveryScreen();
}

TEST_F(QuietScreens, EveryScreenInChineseInTheHolidaySeason) {
    director()->setLanguageCode("zh");
    StringMgr::getInstance()->reload();
    setWallClock([] { return int64_t{1420070400}; }); // the first of January 2015
    UserDefault::getInstance()->setIntegerForKey(kKeyFileChristmas, 1);
    visitEveryScreen();
}

} // namespace
