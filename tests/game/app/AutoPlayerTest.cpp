#include "app/AppDelegate.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/MainLoop.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "play/GameScene.h"
#include "support/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace engine;

namespace {

struct RunResult {
    int obstacles = -1;
    float aX = 0;
    bool dead = false;
};

RunResult runHeadless(const std::string& dir, const std::string& option, const std::string& file) {
    RunOptions o;
    o.headless = true;
    o.frames = 1500;
    o.seed = 5;
    o.width = 180;
    o.height = 320;
    o.dataDir = dir;
    o.extra[option] = file;
    // A fresh data folder: the first launch, the intro story and the title before the run.
    UserDefault::resetInstance();
    AppDelegate app(o);
    RunHooks hooks = app.runHooks();
    RunResult r;
    auto exitHook = hooks.beforeExit;
    hooks.beforeExit = [&] {
        Scene* s = Director::getInstance()->getRunningScene();
        if (auto* play = s ? dynamic_cast<GameScene*>(s->getChildByTag(GameScene::kLayerTag)) : nullptr) {
            r.dead = play->isDead;
            r.obstacles = int(play->obstacleList.size());
            r.aX = play->roleHolderA->getPositionX();
        }
        if (exitHook) exitHook();
    };
    if (option == "script") o.scriptFile = file;
    EXPECT_EQ(runApplication(app, o, hooks), 0);
    return r;
}

TEST(AutoPlayer, ItsRecordedScriptReplaysTheSameRun) {
    testsupport::HeadlessEngine env;
    const std::string dir = env.writableDir();
    const std::string script = dir + "played.txt";
    RunResult played = runHeadless(dir + "a/", "autoplay", script);
    std::ifstream in(script);
    std::stringstream text;
    text << in.rdbuf();
    // It did play: there are inputs, and the scene ran.
    EXPECT_NE(text.str().find(" down "), std::string::npos);
    ASSERT_GE(played.obstacles, 0);
    RunResult replayed = runHeadless(dir + "b/", "script", script);
    EXPECT_EQ(replayed.dead, played.dead);
    EXPECT_EQ(replayed.obstacles, played.obstacles);
    EXPECT_FLOAT_EQ(replayed.aX, played.aX);
}

} // namespace
