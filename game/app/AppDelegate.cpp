#include "app/AppDelegate.h"

#include "app/StateDump.h"
#include "app/WidgetsDemoScene.h"
#include "core/Counters.h"
#include "core/GameData.h"
#include "core/StoredKeys.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "platform/PlayTimeLimit.h"
#include "platform/QPlatform.h"
#include "scenery/GameAnimation.h"
#include "scenery/SceneBuilders.h"
#include "screens/GameStartUI.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

constexpr float kDesignWidth = 680.4f;
constexpr float kDesignHeight = 1209.6f;
// Windows shaped like phones are filled; wider or narrower ones show the nearest phone shape.
constexpr FrameRatioRange kPhoneRatios{0.45f, 0.75f};
constexpr const char* kMusic = "bgSound.mp3";
constexpr const char* kDumpStateOption = "dump-state";
constexpr const char* kPlayTimeLimitOption = "play-time-limit";
constexpr const char* kDemoOption = "demo";
constexpr const char* kAutoplayOption = "autoplay";

std::string optionValue(const RunOptions& o, const char* name) {
    auto it = o.extra.find(name);
    return it == o.extra.end() ? std::string() : it->second;
}

void useSearchPaths() {
    FileUtils::getInstance()->setSearchPaths({"res", "sound", "fonts", "image"});
}

Ptr<Scene> makeFirstScene(AppDelegate::FirstScene which) {
    return which == AppDelegate::FirstScene::Intro ? GameAnimation::createScene()
                                                   : GameStartUI::createScene();
}

} // namespace

AppDelegate::AppDelegate(const RunOptions& options) : options_(options) {
    // The store lives in the writable directory the options name, so apply them before counting.
    applyCommonOptions(options_);
    // The atlases decode from here on: the store's first write waits for the disk, the decoding for
    // nothing, and the window is made while both go on.
    startDecodingAtlases();
    GameData::getInstance();
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(kKeyOpenGameCount,
                            clampToInt(int64_t{store->getIntegerForKey(kKeyOpenGameCount, 0)} + 1));
}

void AppDelegate::applicationWillLaunch() {
    // Under way since the application was made, unless something dropped it since; then it starts again.
    startDecodingAtlases();
}

void AppDelegate::startDecodingAtlases() {
    useSearchPaths();
    // The atlases decode while the engine makes the window; loadResoures then only waits for the rest.
    SpriteFrameCache::getInstance()->prefetchAtlases(atlasFiles());
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director* d = Director::getInstance();
    // The engine's main loop installs the view before launching; there is nothing to create here.
    d->setFrameRatioRange(kPhoneRatios);
    d->setDesignResolutionSize(kDesignWidth, kDesignHeight);
    // Screens without a sky of their own sit on the title's.
    d->setBackdropColor(sceneSkyColor(1));
    useSearchPaths();
    d->setAnimationInterval(1.0 / 60);
    QPlatform::getInstance();
    // Headless runs and tests must never start a browser or touch the clipboard.
    QPlatform::setDesktopProgramsEnabled(!options_.headless);
    if (auto minutes = PlayTimeLimit::parseMinutes(optionValue(options_, kPlayTimeLimitOption)))
        QPlatform::getInstance()->setDesktopPlayTimeLimit(*minutes);
    loadResoures();
    if (optionValue(options_, kDemoOption) == "widgets") {
        d->runWithScene(WidgetsDemoScene::create());
        return true;
    }
    auto scene = makeFirstScene(chooseFirstScene());
    if (!scene) {
        log("AppDelegate: the first scene could not be built");
        return false;
    }
    d->runWithScene(scene);
    return true;
}

AppDelegate::FirstScene AppDelegate::chooseFirstScene() {
    UserDefault* store = UserDefault::getInstance();
    if (store->getBoolForKey(kKeyIsPlayAnimation, true)) {
        store->setBoolForKey(kKeyIsPlayAnimation, false);
        return FirstScene::Intro;
    }
    return FirstScene::Title;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    NotificationCenter::getInstance()->postNotification("DIDENTER_BACKGROUND_NOTIFICATION");
    GameData::getInstance()->enteredBackground = true;
    backgroundTime_ = static_cast<int32_t>(wallTime());
    AudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    if (GameData::getInstance()->musicOn) AudioEngine::getInstance()->resumeBackgroundMusic();
}

const std::vector<std::string>& AppDelegate::atlasFiles() {
    static const std::vector<std::string> files{
        "rolesAction.plist", "setpicture.plist", "startUI.plist", "spriteAction.plist", "scene1A.plist",
        "scene1B.plist",     "scene2A.plist",    "scene2B.plist", "scene2C.plist",      "scene3.plist",
        "scene4.plist",      "scene5.plist",     "endUI.plist",   "allSprite.plist",
    };
    return files;
}

void AppDelegate::loadResoures() {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFiles(atlasFiles());
    AudioEngine::getInstance()->preloadBackgroundMusic(kMusic);
}

std::vector<std::string> AppDelegate::commandLineOptions() {
    return {kDumpStateOption, kPlayTimeLimitOption, kDemoOption, kAutoplayOption};
}

std::string AppDelegate::usage() {
    return "  --dump-state FILE     at exit, write the game state (GameData, stored keys, scene) as JSON\n"
           "  --play-time-limit M   report the play-time limit after M minutes of play (as the phone's host "
           "does)\n"
           "  --demo widgets        open the engine's widget demo instead of the game\n"
           "  --autoplay FILE       let a simple player play the runs and write its inputs to FILE as a "
           "script\n";
}

bool AppDelegate::checkOptions(const RunOptions& options, std::string& error) {
    if (options.extra.count(kPlayTimeLimitOption) &&
        !PlayTimeLimit::parseMinutes(optionValue(options, kPlayTimeLimitOption))) {
        error =
            "--play-time-limit takes a number of minutes, not " + optionValue(options, kPlayTimeLimitOption);
        return false;
    }
    if (options.extra.count(kDemoOption) && optionValue(options, kDemoOption) != "widgets") {
        error = "--demo knows only \"widgets\", not " + optionValue(options, kDemoOption);
        return false;
    }
    return true;
}

std::string AppDelegate::defaultAssetRoot(const std::string& programFolder,
                                          const std::string& installedAssets,
                                          const std::string& sourceAssets) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!programFolder.empty()) {
        // A copied game keeps its assets beside it; an installed one has them where the install put them
        // relative to the program (PREFIX/share/brumblet from PREFIX/bin).
        const fs::path folder(programFolder);
        for (const fs::path& candidate : {folder / "assets", folder / installedAssets})
            if (fs::is_directory(candidate / "res", ec)) return fs::weakly_canonical(candidate, ec).string();
    }
    return sourceAssets;
}

std::string AppDelegate::firstMissingAsset(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> needed;
    for (const std::string& atlas : atlasFiles())
        needed.push_back("res/" + atlas);
    for (const char* other : {"res/string_en.plist", "res/string_cn.plist"})
        needed.emplace_back(other);
    needed.push_back(std::string("sound/") + kMusic);
    for (const std::string& file : needed) {
        const fs::path path = fs::path(root) / file;
        std::error_code ec;
        if (!fs::is_regular_file(path, ec) || !std::ifstream(path, std::ios::binary).good()) return file;
    }
    return {};
}

RunHooks AppDelegate::runHooks() {
    RunHooks hooks;
    const std::string autoplayFile = optionValue(options_, kAutoplayOption);
    if (!autoplayFile.empty()) autoPlayer_ = std::make_shared<AutoPlayer>();
    // The desktop host counts play time itself; it skips steps while the game is in the background.
    hooks.afterStep = [player = autoPlayer_](uint64_t steps) {
        QPlatform::getInstance()->tickPlayTime(1.0 / 60);
        if (player) player->afterStep(steps);
    };
    const std::string dumpFile = optionValue(options_, kDumpStateOption);
    hooks.beforeExit = [dumpFile, autoplayFile, player = autoPlayer_] {
        bool ok = true;
        if (!dumpFile.empty() && !writeStateDump(dumpFile)) {
            log("cannot write the state dump " + dumpFile);
            ok = false;
        }
        if (player && !player->writeScript(autoplayFile)) {
            log("cannot write the autoplay script " + autoplayFile);
            ok = false;
        }
        return ok;
    };
    return hooks;
}
