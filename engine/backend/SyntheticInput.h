#pragma once
// For tests: input put into SDL's own event queue, so it travels the same path as a real keyboard's
// or gamepad's (the window's event pump, then the game).
#include <string>

namespace engine {

/// Queues a key press or release of the key SDL names so ("Left", "Space", "Return", "F11", ...).
bool pushSyntheticKey(const std::string& keyName, bool down, bool repeat = false);

/// A virtual game controller plugged in through SDL's joystick layer; unplugged when destroyed.
class VirtualGamepad {
public:
    VirtualGamepad();
    ~VirtualGamepad();
    VirtualGamepad(const VirtualGamepad&) = delete;
    VirtualGamepad& operator=(const VirtualGamepad&) = delete;
    bool attached() const { return joystick_ != nullptr; }
    /// Presses or releases the button SDL names so ("a", "b", "start", "dpleft", "rightshoulder").
    void setButton(const std::string& name, bool down);
    /// Moves the left stick sideways, -1 (left) to 1.
    void setLeftStickX(float x);
    /// Unplugs it now.
    void detach();

private:
    void* joystick_ = nullptr;
    int index_ = -1;
};

} // namespace engine
