/*
 * Sets up and tears down the process-wide engine state around one test. The constructor resets the
 * singletons, then gives them a temporary folder, fixed inputs and an off-screen renderer; the
 * destructor resets the director and the services again. Stepping and touches go through the same
 * Director singleton, so two of these objects alive at once would share one engine.
 */
#include "support/HeadlessEngine.h"
#include "support/CallLogs.h"

#include "engine/backend/AudioDevice.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/runtime/NotificationCenter.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "platform/QPlatform.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {

using namespace engine;

HeadlessEngine::HeadlessEngine(int width, int height) {
    Director::resetInstance();
    // mkdtemp overwrites the X's in place, so this must be a writable array, not a pointer to a
    // literal. If it fails, dir_ falls back to plain /tmp/.
    char templ[] = "/tmp/brumblet-test-XXXXXX";
    const char* made = mkdtemp(templ);
    dir_ = made ? std::string(made) + "/" : std::string("/tmp/");
    FileUtils* fu = FileUtils::getInstance();
    fu->setWritablePath(dir_);
    fu->setAssetRoot(BRUMBLET_ASSET_DIR);
    fu->setSearchPaths({"res", "sound", "fonts", "image"});
    UserDefault::resetInstance();
    NotificationCenter::getInstance()->reset();
    AudioEngine::resetInstance();
    AudioEngine::getInstance()->setDevice(createNullAudioDevice());
    // A test must never open a browser or write the developer's clipboard.
    QPlatform::setDesktopProgramsEnabled(false);
    startCallLogs();
    setRandomSource({});
    seedRandom(12345);
    setWallClock({});
    Director* d = Director::getInstance();
    d->setLanguageCode("en");
    d->setRenderBackend(createOffscreenBackend(width, height));
    d->setDesignResolutionSize(680.4f, 1209.6f);
}

HeadlessEngine::~HeadlessEngine() {
    stopCallLogs();
    Director::resetInstance();
    UserDefault::resetInstance();
    NotificationCenter::getInstance()->reset();
    AudioEngine::resetInstance();
    setRandomSource({});
    setWallClock({});
    std::error_code ec;
    // The fallback "/tmp/" lacks this prefix, so the shared folder itself is never deleted.
    // Passing ec makes a failed removal set a code instead of throwing out of the destructor.
    if (dir_.rfind("/tmp/brumblet-test-", 0) == 0) std::filesystem::remove_all(dir_, ec);
}

Scene* HeadlessEngine::runEmptyScene() {
    auto scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    return scene.get();
}

void HeadlessEngine::step(int n) {
    for (int i = 0; i < n; ++i)
        Director::getInstance()->step(1.0f / 60);
}

void HeadlessEngine::touchDown(Vec2 p, int id) {
    Director::getInstance()->getEventDispatcher().touchBegan(id, p);
}
void HeadlessEngine::touchMove(Vec2 p, int id) {
    Director::getInstance()->getEventDispatcher().touchMoved(id, p);
}
void HeadlessEngine::touchUp(Vec2 p, int id) {
    Director::getInstance()->getEventDispatcher().touchEnded(id, p);
}

} // namespace testsupport
