// The desktop's windowed run: the loop polls the window, steps, draws only new frames and sleeps when
// it is early.
#include "engine/backend/AudioDevice.h"
#include "engine/backend/ImageCodec.h"
#include "engine/backend/Platform.h"
#include "engine/backend/RenderBackend.h"
#include "engine/base/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/DesktopSettings.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/PacedLoop.h"
#include "engine/runtime/WindowedRun.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"

#include <algorithm>

namespace engine {

namespace {

/// The real window, clock and game behind the paced loop.
class DesktopHost final : public LoopHost {
public:
    DesktopHost(Application& app, const RunOptions& o, const RunHooks& hooks, WindowBackend& win)
        : options_(o), window_(win), loop_(app, hooks, platformNow()) {}

    double now() override { return platformNow(); }
    void sleepUntil(double deadline) override { platformSleepUntil(deadline); }
    bool pollEvents(bool& windowChanged) override {
        pending_.clear();
        window_.pollEvents(pending_);
        windowChanged = std::any_of(pending_.begin(), pending_.end(), [](const PlatformEvent& e) {
            return e.type == PlatformEvent::Type::Resized;
        });
        return loop_.dispatch(pending_);
    }
    int stepTo(double now) override { return loop_.stepTo(now); }
    double untilNextStep() const override { return loop_.untilNextStep(); }
    bool animating() const override { return Director::getInstance()->isAnimating(); }
    bool running() override {
        return !Director::getInstance()->isEndRequested() && !stopSignalled() &&
               (!options_.frames || loop_.steps() < *options_.frames);
    }
    void drawAndPresent() override { Director::getInstance()->drawAndPresent(); }

private:
    const RunOptions& options_;
    WindowBackend& window_;
    FrameLoop loop_;
    std::vector<PlatformEvent> pending_;
};

/// A missing or broken icon leaves the system's default one, said once.
void showWindowIcon(WindowBackend& window, const std::string& file) {
    if (file.empty()) return;
    const std::optional<std::string> bytes = FileUtils::getInstance()->getContents(file);
    const Image icon = bytes ? decodeImage(*bytes) : Image{};
    if (icon.empty()) {
        log("cannot show the window icon " + file);
        return;
    }
    window.setIcon(icon);
}

} // namespace

int runWindowed(Application& app, const RunOptions& o, const RunHooks& hooks) {
    if (!initPlatform(true)) return 1;
    const std::string settingsFile = DesktopSettings::defaultPath();
    DesktopSettings settings = DesktopSettings::load(settingsFile);
    int width = o.width, height = o.height;
    if (!o.sizeGiven && settings.width > 0) {
        width = settings.width;
        height = settings.height;
    }
    // The audio device and the images get going while the window and its renderer are made.
    AudioEngine::getInstance()->setDevice(createAudioDeviceInBackground());
    app.applicationWillLaunch();
    std::unique_ptr<WindowBackend> window =
        createWindowBackend("Brumblet", width, height, o.vsync, o.softwareRenderer);
    if (!window) return 1;
    WindowBackend* win = window.get();
    showWindowIcon(*win, app.windowIconFile());
    if (o.fullscreen.value_or(settings.fullscreen)) win->setFullscreen(true);
    Director* d = Director::getInstance();
    d->setRenderBackend(std::move(window));
    if (!app.applicationDidFinishLaunching()) return 1;
    DesktopHost host(app, o, hooks, *win);
    runPacedLoop(host);
    // The next launch opens as this one ends: fullscreen or not, and at the last windowed size.
    settings.fullscreen = win->isFullscreen();
    if (!settings.fullscreen) win->getWindowSize(settings.width, settings.height);
    settings.save(settingsFile);
    int status = 0;
    if (!o.screenshotFile.empty() && !writeScreenshot(o.screenshotFile)) status = 1;
    if (hooks.beforeExit && !hooks.beforeExit()) status = 1;
    return status;
}

} // namespace engine
