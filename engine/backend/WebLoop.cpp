// The browser's windowed run: the page's animation frames pace the same fixed steps as the desktop loop,
// and the page's visibility is the game's background and foreground.
#include "engine/backend/AudioDevice.h"
#include "engine/backend/Platform.h"
#include "engine/backend/RenderBackend.h"
#include "engine/backend/WebPage.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/WindowedRun.h"
#include "engine/services/AudioEngine.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace engine {

namespace {

/// Everything a frame needs. It outlives the call that starts the loop, which never returns.
struct WebRun {
    WebRun(Application& app, RunHooks runHooks, WindowBackend& win)
        : hooks(std::move(runHooks)), window(win), loop(app, hooks, platformNow()) {}
    RunHooks hooks;
    WindowBackend& window;
    FrameLoop loop;
    std::vector<PlatformEvent> pending;
};

void finish(WebRun& run) {
    emscripten_cancel_main_loop();
    if (run.hooks.beforeExit) run.hooks.beforeExit();
    persistStoredFiles(true);
    showPageMessage("The game has ended. Reload the page to play again.");
}

void frame(void* arg) {
    auto& run = *static_cast<WebRun*>(arg);
    run.pending.clear();
    run.window.pollEvents(run.pending);
    // A page is closed by the browser; the window events that would quit a desktop run do not end it.
    run.loop.dispatch(run.pending);
    run.loop.stepTo(platformNow());
    Director* d = Director::getInstance();
    d->drawAndPresent();
    persistStoredFiles(false);
    if (d->isEndRequested()) finish(run);
}

// Called by the page at once, not from the next animation frame: a hidden page gets none, and the
// background handling (pausing, saving) must not wait for the player's return.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void* arg) {
    auto& run = *static_cast<WebRun*>(arg);
    if (e->hidden) {
        run.loop.lifecycle().background();
        persistStoredFiles(true);
    } else {
        run.loop.lifecycle().foreground();
    }
    return EM_FALSE;
}

} // namespace

int runWindowed(Application& app, const RunOptions& o, const RunHooks& hooks) {
    if (!initPlatform(true)) {
        showPageMessage("This browser cannot run the game.");
        return 1;
    }
    std::unique_ptr<WindowBackend> window = createWindowBackend("Brumblet", o.width, o.height, true, false);
    if (!window) {
        showPageMessage("This browser cannot show the game: WebGL is not available.");
        return 1;
    }
    WindowBackend& win = *window;
    Director* d = Director::getInstance();
    d->setRenderBackend(std::move(window));
    AudioEngine::getInstance()->setDevice(createAudioDevice());
    if (!app.applicationDidFinishLaunching()) {
        showPageMessage("The game's data could not be read. Reload the page to try again.");
        return 1;
    }
    auto* run = new WebRun(app, hooks, win);
    emscripten_set_visibilitychange_callback(run, EM_FALSE, visibilityChanged);
    // 0 frames per second: every animation frame of the page, at the display's own rate.
    emscripten_set_main_loop_arg(frame, run, 0, EM_TRUE);
    return 0;
}

} // namespace engine
