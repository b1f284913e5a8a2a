/*
 * Checks the application from its construction to its exit. The constructor counts the start and
 * begins reading the atlases, and applicationDidFinishLaunching then sets up the engine and runs
 * the first scene. The other tests cover background and foreground changes, the play-time limit
 * and the JSON dump of the game's state. The results are read from shared singletons such as
 * UserDefault, GameData and Director, so the order in which a test stores values, builds the
 * delegate and launches it matters.
 */
#include "app/AppDelegate.h"
#include "app/StateDump.h"
#include "core/GameData.h"
#include "core/StoredKeys.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "platform/QPlatform.h"
#include "play/GameScene.h"
#include "screens/TimeLimitTips.h"
#include "support/CallLogs.h"
#include "support/HeadlessEngine.h"

#include <json/json.h>

#include <algorithm>
#include <filesystem>

using namespace engine;

namespace {

class AppDelegateTest : public testsupport::EngineTest {
protected:
    void SetUp() override { GameData::getInstance()->resetToDefaults(); }
    // A store in which the key was never written reads as 0 starts.
    int openCount() { return UserDefault::getInstance()->getIntegerForKey(kKeyOpenGameCount, 0); }
};

TEST_F(AppDelegateTest, FirstLaunchChoosesTheIntroOnceAndCountsStarts) {
    {
        // The inner scope ends the first delegate before the second start begins.
        AppDelegate first;
        EXPECT_EQ(openCount(), 1);
        // Asking has a side effect: the first answer is the intro and turns the stored flag off,
        // so later calls answer with the title.
        EXPECT_EQ(AppDelegate::chooseFirstScene(), AppDelegate::FirstScene::Intro);
        // The default passed is true, so the check fails unless false was really written.
        EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey(kKeyIsPlayAnimation, true));
    }
    // A new process: the store is read back from its file.
    UserDefault::resetInstance();
    AppDelegate second;
    EXPECT_EQ(openCount(), 2);
    EXPECT_EQ(AppDelegate::chooseFirstScene(), AppDelegate::FirstScene::Title);
    // Asked twice to show that the title remains the answer.
    EXPECT_EQ(AppDelegate::chooseFirstScene(), AppDelegate::FirstScene::Title);
}

// One more than INT_MAX would overflow a signed int, which C++ leaves undefined, so the counter
// has to hold its value.
TEST_F(AppDelegateTest, TheStartCounterStopsAtTheLargestInt) {
    UserDefault::getInstance()->setIntegerForKey(kKeyOpenGameCount, INT_MAX);
    AppDelegate app;
    EXPECT_EQ(openCount(), INT_MAX);
}

TEST_F(AppDelegateTest, LaunchSetsUpTheEngineAndRunsAScene) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    const std::vector<std::string> paths{"res", "sound", "fonts", "image"};
    // The vectors are compared element by element, so the order in which folders are searched is
    // checked too.
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), paths);
    EXPECT_DOUBLE_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(AppDelegate::atlasFiles().size(), 14u);
    for (const auto& atlas : AppDelegate::atlasFiles())
        EXPECT_TRUE(SpriteFrameCache::getInstance()->isAtlasLoaded(atlas)) << atlas;
    const auto& calls = testsupport::audioCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().op, "preloadMusic");
    EXPECT_EQ(calls.front().file, "bgSound.mp3");
    // The running scene is read after one frame, which gives the Director the chance to take over
    // the scene it was handed.
    engine.step();
    ASSERT_NE(Director::getInstance()->getRunningScene(), nullptr);
}

// The atlases are read and decoding from the moment the application is made, before the store opens and
// the window exists: their files are gone by the launch, and every atlas still loads.
TEST_F(AppDelegateTest, TheAtlasesAreReadWhenTheApplicationIsMade) {
    namespace fs = std::filesystem;
    const fs::path shipped(BRUMBLET_ASSET_DIR);
    const fs::path root = fs::path(engine.writableDir()) / "assets";
    fs::create_directories(root);
    // Only this folder is a real copy, because files in it are deleted below. The others are links
    // to the shipped folders and are left untouched.
    fs::copy(shipped / "res", root / "res");
    for (const char* folder : {"sound", "fonts", "image"})
        fs::create_directory_symlink(shipped / folder, root / folder);
    RunOptions options;
    options.assetRoot = root.string();
    // The order is the point of the test: the delegate is built while the files exist, they are
    // deleted next, and the launch comes last.
    AppDelegate app(options);
    for (const std::string& atlas : AppDelegate::atlasFiles()) {
        fs::remove(root / "res" / atlas);
        // The image shares the atlas name up to its last dot, with .png in place of the old
        // ending.
        fs::remove(root / "res" / (atlas.substr(0, atlas.rfind('.')) + ".png"));
    }
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    for (const std::string& atlas : AppDelegate::atlasFiles())
        EXPECT_TRUE(SpriteFrameCache::getInstance()->isAtlasLoaded(atlas)) << atlas;
}

TEST_F(AppDelegateTest, BackgroundPostsOnceAndForegroundHonoursTheMusicSwitch) {
    AppDelegate app;
    int posts = 0;
    // The callback holds a reference to the local counter, so the observer has to be removed
    // before this test returns.
    NotificationCenter::getInstance()->addObserver(this, "DIDENTER_BACKGROUND_NOTIFICATION",
                                                   [&posts](Ref*) { ++posts; });
    testsupport::clearAudioCalls();
    app.applicationDidEnterBackground();
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(GameData::getInstance()->enteredBackground);
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    // Going to the background makes one audio call and no more, the pause of the music.
    ASSERT_EQ(testsupport::audioCalls().size(), 1u);
    EXPECT_EQ(testsupport::audioCalls()[0].op, "pauseMusic");

    // With the music switched off, coming back restarts the animation but must leave the audio
    // alone.
    GameData::getInstance()->musicOn = false;
    testsupport::clearAudioCalls();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_TRUE(testsupport::audioCalls().empty());
    EXPECT_TRUE(GameData::getInstance()->enteredBackground); // until a scene consumes it

    GameData::getInstance()->musicOn = true;
    app.applicationDidEnterBackground();
    // The second trip to the background has logged a pause of its own, which must not be counted
    // with the resume.
    testsupport::clearAudioCalls();
    app.applicationWillEnterForeground();
    ASSERT_EQ(testsupport::audioCalls().size(), 1u);
    EXPECT_EQ(testsupport::audioCalls()[0].op, "resumeMusic");
    // One notification for each of the two trips to the background.
    EXPECT_EQ(posts, 2);
    NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(AppDelegateTest, StateDumpDescribesARunningPlayScene) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // The first launch opens on the intro story; the dump is about a run.
    Director::getInstance()->replaceScene(GameScene::createScene());
    engine.step(3);
    // Set after the frames have run, right before the dump, so that no frame can change it.
    GameData::getInstance()->score = 42;
    Json::Value root;
    std::string errors;
    // Kept as a string because the file written at the end must hold the very same text.
    const std::string text = stateDumpJson();
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << errors;
    EXPECT_EQ(root["scene"].asString(), "GameScene");
    EXPECT_EQ(root["gameData"]["score"].asInt(), 42);
    EXPECT_EQ(root["gameData"]["roleColorB"].asInt(), 3);
    for (const StoredKey& key : kStoredKeys)
        EXPECT_TRUE(root["storedKeys"].isMember(key.name)) << key.name;
    // Building the delegate above counted as the first start.
    EXPECT_EQ(root["storedKeys"]["OpenGameCount"].asInt(), 1);
    // The launch chose the intro and thereby turned this flag off.
    EXPECT_FALSE(root["storedKeys"]["isPlayAnimation"].asBool());
    EXPECT_FALSE(root["play"]["isDead"].asBool());
    EXPECT_DOUBLE_EQ(root["play"]["speedFactor"].asDouble(), 1.0);
    EXPECT_EQ(root["play"]["sceneBuilt"].size(), 5u);
    EXPECT_TRUE(root["play"].isMember("obstacleList"));

    const std::string file = engine.writableDir() + "state.json";
    ASSERT_TRUE(writeStateDump(file));
    // A file that cannot be read becomes an empty string and fails the comparison.
    EXPECT_EQ(FileUtils::getInstance()->getContents(file).value_or(""), text);
}

TEST_F(AppDelegateTest, APlayTimeLimitOfZeroCoversTheFirstTitle) {
    // Without this the launch would open on the intro, and no title would be there to cover.
    UserDefault::getInstance()->setBoolForKey(kKeyIsPlayAnimation, false); // the intro was seen
    // The flag lives in a singleton that other tests share, so it is cleared before the launch and
    // again at the end.
    QPlatform::getInstance()->timeLimitReached = false;
    RunOptions limited;
    limited.extra["play-time-limit"] = "0";
    AppDelegate app(limited);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine.step();
    Scene* title = Director::getInstance()->getRunningScene();
    ASSERT_TRUE(title);
    bool covered = false;
    // The reminder is attached to one of the scene's layers and not to the scene itself, so the
    // search goes one level down.
    for (const auto& layer : title->getChildren())
        covered = covered || layer->getChildByTag(TimeLimitTips::kTag);
    EXPECT_TRUE(covered) << "the reminder is on the very first title";
    QPlatform::getInstance()->timeLimitReached = false;
}

TEST_F(AppDelegateTest, StateDumpNamesThePauseScreenOverTheFrozenRun) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    Director::getInstance()->replaceScene(GameScene::createScene());
    engine.step(3);
    // The running scene is only the container; the GameScene layer is its child under kLayerTag.
    auto* play = static_cast<GameScene*>(
        Director::getInstance()->getRunningScene()->getChildByTag(GameScene::kLayerTag));
    ASSERT_TRUE(play);
    // menuCallBack tells its buttons apart by tag, so a bare node with the pause tag is enough to
    // press pause.
    auto pauseButton = Node::create();
    pauseButton->setTag(GameScene::kTagPauseItem);
    play->menuCallBack(pauseButton.get());
    engine.step(2);
    Json::Value root;
    std::string errors;
    const std::string text = stateDumpJson();
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    ASSERT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, &errors)) << errors;
    // The dump names the screen now running, not the run that is frozen beneath it.
    EXPECT_EQ(root["scene"].asString(), "GamePauseScene");
}

TEST_F(AppDelegateTest, DumpStateIsAGameOptionWiredToExit) {
    const auto options = AppDelegate::commandLineOptions();
    // The option is listed without leading dashes, under the same name that serves as the key in
    // RunOptions::extra.
    EXPECT_NE(std::find(options.begin(), options.end(), "dump-state"), options.end());
    RunOptions withDump;
    withDump.extra["dump-state"] = engine.writableDir() + "exit.json";
    AppDelegate app(withDump);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto hooks = app.runHooks();
    // The hook is checked before it is called, since it may be unset.
    ASSERT_TRUE(hooks.beforeExit);
    EXPECT_TRUE(hooks.beforeExit());
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(engine.writableDir() + "exit.json"));
    // Deleted so that the last check can tell whether a run without the option writes the file.
    std::filesystem::remove(engine.writableDir() + "exit.json");
    // A dump that cannot be written fails the exit, so a script never reads a stale or empty file.
    RunOptions unwritable;
    // The folder "missing" is never created, so the file cannot be opened for writing.
    unwritable.extra["dump-state"] = engine.writableDir() + "missing/exit.json";
    // Catches the error text, which must name the path that could not be written.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(AppDelegate(unwritable).runHooks().beforeExit());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing/exit.json"), std::string::npos);
    auto plain = AppDelegate(RunOptions()).runHooks();
    // Without the option a hook is not required; if there is one, it must not write the file.
    if (plain.beforeExit) plain.beforeExit();
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(engine.writableDir() + "exit.json"));
}

} // namespace
