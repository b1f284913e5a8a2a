#pragma once
// For code inside engine/backend only: keys and gamepads standing in for the one finger.
#include "engine/backend/Platform.h"

#include <cstdint>
#include <map>
#include <vector>

union SDL_Event;

namespace engine {

/// Turns key and game-controller events into the finger events a player's finger would make: a left
/// tap, a held right press, the main button, and the back key. Key repeat never repeats a press, and a
/// finger held by two keys at once goes down once and up when the last of them is released.
class SdlStandInFingers {
public:
    ~SdlStandInFingers();
    /// Handles the event if it is a key or controller event; true when it was one.
    bool handle(const SDL_Event& e, std::vector<PlatformEvent>& out);
    /// Opens every controller already connected (later ones arrive as events).
    void openConnectedControllers();

private:
    /// A holder (a key or a button) puts its finger down or lifts it.
    void hold(int finger, int64_t holder, bool down, std::vector<PlatformEvent>& out);
    void stick(int instance, float x, std::vector<PlatformEvent>& out);
    /// Holders per finger; the finger is down while any holds it.
    std::map<int, std::vector<int64_t>> held_;
    std::map<int, void*> controllers_;
};

} // namespace engine
