// The desktop's windowed run: the loop polls the window, steps and draws, and sleeps when it is early.
#include "engine/backend/AudioDevice.h"
#include "engine/backend/Platform.h"
#include "engine/backend/RenderBackend.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/WindowedRun.h"
#include "engine/services/AudioEngine.h"

namespace engine {

int runWindowed(Application& app, const RunOptions& o, const RunHooks& hooks) {
    if (!initPlatform(true)) return 1;
    std::unique_ptr<WindowBackend> window =
        createWindowBackend("Brumblet", o.width, o.height, o.vsync, o.softwareRenderer);
    if (!window) return 1;
    WindowBackend* win = window.get();
    Director* d = Director::getInstance();
    d->setRenderBackend(std::move(window));
    AudioEngine::getInstance()->setDevice(createAudioDevice());
    if (!app.applicationDidFinishLaunching()) return 1;
    FrameLoop loop(app, hooks, platformNow());
    std::vector<PlatformEvent> pending;
    bool quit = false;
    while (!quit && !d->isEndRequested() && (!o.frames || loop.steps() < *o.frames)) {
        pending.clear();
        win->pollEvents(pending);
        quit = !loop.dispatch(pending);
        loop.stepTo(platformNow());
        d->drawAndPresent();
        // vsync paces us on real displays; where it cannot (Xvfb, some drivers) do not spin.
        if (loop.untilNextStep() > 0) platformSleep(loop.untilNextStep() * 0.9);
    }
    if (!o.screenshotFile.empty()) writeScreenshot(o.screenshotFile);
    if (hooks.beforeExit) hooks.beforeExit();
    return 0;
}

} // namespace engine
