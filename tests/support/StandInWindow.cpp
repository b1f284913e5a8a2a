/*
 * Opens an SDL window on the off-screen driver, hands it to the director and keeps a plain pointer
 * to it for polling. That pointer also marks the window as open.
 */
#include "support/StandInWindow.h"

#include "engine/runtime/Director.h"

#include <cstdlib>

namespace testsupport {

using namespace engine;

bool StandInWindow::open(int width, int height) {
    // Set before initPlatform, because SDL picks its video driver while it initialises.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // That window never has the keyboard focus, and SDL drops a pad's presses in unfocused windows.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    if (!initPlatform(true)) return false;
    auto window = createWindowBackend("test", width, height, false, true);
    if (!window) return false;
    window_ = window.get();
    width_ = width;
    height_ = height;
    Director::getInstance()->setRenderBackend(std::move(window));
    return true;
}

void StandInWindow::close() {
    if (!window_) return;
    window_ = nullptr;
    // Replaces the window backend while SDL is still running; shutdownPlatform has to come after
    // it.
    Director::getInstance()->setRenderBackend(createNullBackend(width_, height_));
    shutdownPlatform();
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
}

std::vector<PlatformEvent> StandInWindow::poll() {
    std::vector<PlatformEvent> events;
    if (window_) window_->pollEvents(events);
    return events;
}

} // namespace testsupport
