#pragma once
// A real SDL window without a display: the off-screen video driver, asked for by name, behind the
// director. Input pushed into SDL's queue (keys, a virtual gamepad) comes out of this window's event pump
// exactly as a player's would.
#include "engine/backend/Platform.h"
#include "engine/backend/RenderBackend.h"

#include <vector>

namespace testsupport {

class StandInWindow {
public:
    StandInWindow() = default;
    ~StandInWindow() { close(); }
    StandInWindow(const StandInWindow&) = delete;
    StandInWindow& operator=(const StandInWindow&) = delete;

    /// Starts SDL with video and installs the window as the director's render backend.
    bool open(int width, int height);
    /// Puts a null backend back and ends SDL; nothing when not open.
    void close();
    /// The events that arrived since the last call.
    std::vector<engine::PlatformEvent> poll();

private:
    engine::WindowBackend* window_ = nullptr;
    int width_ = 0, height_ = 0;
};

} // namespace testsupport
