#pragma once
#include "engine/runtime/EventDispatcher.h"

#include <vector>

namespace engine {

/// What the desktop platform reports between frames. Positions are in output pixels (y down).
struct PlatformEvent {
    enum class Type {
        Quit,
        PointerDown,
        PointerMove,
        PointerUp,
        KeyReleased,
        Background,
        Foreground,
        Resized
    };
    Type type;
    int pointerId = 0;
    float x = 0, y = 0;
    KeyCode key = KeyCode::Unknown;
};

/// Starts SDL's timer (and video when a window is wanted); false when it cannot.
bool initPlatform(bool withVideo);
void shutdownPlatform();
/// Monotonic seconds.
double platformNow();
/// Returns once platformNow() reaches the deadline, well within a millisecond of it.
void platformSleepUntil(double deadline);

} // namespace engine
