/*
 * Input is fabricated at SDL's level: keys as ready-made queue events, gamepad changes as state
 * set on a virtual joystick that SDL turns into events itself. The gamepad attaches and opens in
 * its constructor, and the open handle decides whether later calls act. After a failed attach or a
 * detach they do nothing.
 */
#include "engine/backend/SyntheticInput.h"

#include <SDL.h>

namespace engine {

bool pushSyntheticKey(const std::string& keyName, bool down, bool repeat) {
    const SDL_Keycode key = SDL_GetKeyFromName(keyName.c_str());
    if (key == SDLK_UNKNOWN) return false;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return SDL_PushEvent(&e) == 1;
}

VirtualGamepad::VirtualGamepad() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
}

VirtualGamepad::~VirtualGamepad() {
    detach();
}

void VirtualGamepad::setButton(const std::string& name, bool down) {
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (joystick_ && b != SDL_CONTROLLER_BUTTON_INVALID)
        SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(joystick_), b, down ? 1 : 0);
}

// Expects x within -1 to 1, since the scaled value must fit 16 bits; -0.6 becomes -19660.
void VirtualGamepad::setLeftStickX(float x) {
    if (joystick_)
        SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(joystick_), SDL_CONTROLLER_AXIS_LEFTX,
                                   Sint16(x * 32767));
}

void VirtualGamepad::detach() {
    if (!joystick_) return;
    // The id must be read while the joystick is open. It then finds the device's current index,
    // which may differ from the one attaching returned.
    const SDL_JoystickID id = SDL_JoystickInstanceID(static_cast<SDL_Joystick*>(joystick_));
    SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

} // namespace engine
