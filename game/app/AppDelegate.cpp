#include "app/AppDelegate.h"

#include "app/PlaceholderScene.h"
#include "engine/runtime/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"

#include <filesystem>

using namespace engine;

AppDelegate::AppDelegate(const RunOptions& options) : options_(options) {}

bool AppDelegate::applicationDidFinishLaunching() {
    Director* d = Director::getInstance();
    d->setDesignResolutionSize(680.4f, 1209.6f);
    FileUtils::getInstance()->setSearchPaths({"res", "sound", "fonts", "image"});
    d->setAnimationInterval(1.0 / 60);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("rolesAction.plist");
    d->runWithScene(PlaceholderScene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }

std::vector<std::string> AppDelegate::commandLineOptions() { return {}; }

std::string AppDelegate::usage() { return {}; }

std::string AppDelegate::defaultAssetRoot(const char* argv0, const std::string& sourceAssets) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path beside = fs::absolute(fs::path(argv0), ec).parent_path() / "assets";
    if (!ec && fs::is_directory(beside / "res", ec)) return beside.string();
    return sourceAssets;
}

RunHooks AppDelegate::runHooks() { return {}; }
