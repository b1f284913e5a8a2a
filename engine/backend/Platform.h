#pragma once
#include "engine/runtime/EventDispatcher.h"

#include <string>
#include <vector>

namespace engine {

/// What the desktop platform reports between frames. Positions are in output pixels (y down), except
/// for the fingers that keys and gamepads stand in for, whose positions are fractions of the frame.
struct PlatformEvent {
    enum class Type {
        Quit,
        PointerDown,
        PointerMove,
        PointerUp,
        KeyReleased,
        Background,
        Foreground,
        Resized,
        /// A key or gamepad button puts a finger down at (x, y) of the frame (0..1, y up).
        FrameFingerDown,
        FrameFingerUp,
        /// Enter or Start presses the current screen's main button.
        MainButtonDown,
        MainButtonUp
    };
    Type type;
    int pointerId = 0;
    float x = 0, y = 0;
    KeyCode key = KeyCode::Unknown;
};

/// Finger ids of the stand-in fingers, apart from the mouse's (0) and touches' (1 and up).
inline constexpr int kLeftKeyFinger = 1 << 20;
inline constexpr int kRightKeyFinger = kLeftKeyFinger + 1;
inline constexpr int kMainButtonFinger = kLeftKeyFinger + 2;

/// Starts SDL's timer and events (and video when a window is wanted) on the calling thread, before any
/// worker thread exists; false with a log line when it cannot. A window needs a real display: SDL's
/// off-screen and dummy video drivers count only when SDL_VIDEODRIVER names them.
bool initPlatform(bool withVideo);
void shutdownPlatform();
/// From now on SIGINT and SIGTERM ask the run to end cleanly instead of killing the process; calling it
/// again keeps a signal already noted.
void catchStopSignals();
/// True once SIGINT or SIGTERM arrived.
bool stopSignalled();
/// The folder holding the running program, from the program's own path (not the working folder or
/// argv[0]), with a trailing '/'; empty when the system cannot say.
std::string executableFolder();
/// Monotonic seconds.
double platformNow();
/// Returns once platformNow() reaches the deadline, well within a millisecond of it.
void platformSleepUntil(double deadline);

} // namespace engine
