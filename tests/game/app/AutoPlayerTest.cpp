/*
 * Runs the whole application headless twice, first with the auto player, which leaves its inputs
 * in a file, then with that file as the script, and compares how the two runs stand at exit. Seed,
 * frame count and window size are the same both times, so the inputs alone have to carry the run.
 * A second suite ends a run by a forced collision and steps an auto player by hand until a new run
 * is on screen.
 */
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
    // Stays -1 when no GameScene is running at exit, which tells that case apart from a run with
    // zero obstacles.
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
    // Reads the result while the scene is still the director's running one, then passes on the
    // application's own hook result, or true when it has none.
    hooks.beforeExit = [&] {
        Scene* s = Director::getInstance()->getRunningScene();
        if (auto* play = s ? dynamic_cast<GameScene*>(s->getChildByTag(GameScene::kLayerTag)) : nullptr) {
            r.dead = play->isDead;
            r.obstacles = int(play->obstacleList().size());
            r.aX = play->roleHolderA->getPositionX();
        }
        return !exitHook || exitHook();
    };
    if (option == "script") o.scriptFile = file;
    EXPECT_EQ(runApplication(app, o, hooks), 0);
    return r;
}

TEST(AutoPlayer, ItsRecordedScriptReplaysTheSameRun) {
    testsupport::HeadlessEngine env;
    const std::string& dir = env.writableDir();
    const std::string script = dir + "played.txt";
    RunResult played = runHeadless(dir + "a/", "autoplay", script);
    std::ifstream in(script);
    std::stringstream text;
    text << in.rdbuf();
    // It did play: there are inputs, and the scene ran.
    EXPECT_NE(text.str().find(" down "), std::string::npos);
    ASSERT_GE(played.obstacles, 0);
    // Its own data folder keeps the replay a first launch too; with "a/" it would start from what
    // the first run saved.
    RunResult replayed = runHeadless(dir + "b/", "script", script);
    EXPECT_EQ(replayed.dead, played.dead);
    EXPECT_EQ(replayed.obstacles, played.obstacles);
    EXPECT_FLOAT_EQ(replayed.aX, played.aX);
}

} // namespace

#include "core/StoredKeys.h"
#include "game/play/BlockRunFixture.h"
#include "screens/GameOver.h"

namespace {

class AutoPlayerEndOfRun : public BlockRunTest {};

TEST_F(AutoPlayerEndOfRun, DeclinesTheReviveClosesTheDialogsAndPlaysAgain) {
    GameData::getInstance()->score = 120; // enough for the revive offer
    UserDefault::getInstance()->setIntegerForKey(kKeyCollision, 0);
    freeze();
    putBlock(GameData::getInstance()->roleColorA, inside(layer->roleHolderB));
    layer->checkcollision();
    ASSERT_TRUE(layer->isDead);
    // Keeps the dead layer alive after the scene changes, since the loop goes on comparing against
    // it and reading its children.
    auto oldRun = Ptr<Node>::share(layer);
    AutoPlayer player;
    bool sawGameOver = false;
    GameScene* next = nullptr;
    for (uint64_t s = 1; s < 60 * 30 && !next; ++s) {
        engine.step();
        player.afterStep(s);
        Scene* running = Director::getInstance()->getRunningScene();
        auto* play =
            running ? dynamic_cast<GameScene*>(running->getChildByTag(GameScene::kLayerTag)) : nullptr;
        // A GameScene other than the dead one is the new run, and finding it ends the loop.
        if (play && play != layer) next = play;
        for (const auto& child : layer->getChildren())
            if (dynamic_cast<GameOver*>(child.get())) sawGameOver = true;
    }
    EXPECT_TRUE(sawGameOver);
    ASSERT_NE(next, nullptr) << "no new run within 30 s";
    EXPECT_FALSE(next->isDead);
    EXPECT_GE(UserDefault::getInstance()->getIntegerForKey(kKeyTopScore, 0), 120) << "the run was scored";
    EXPECT_NE(player.script().find(" down "), std::string::npos);
}

} // namespace
