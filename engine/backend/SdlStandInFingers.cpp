/*
 * Key and controller events are folded into a few numbered fingers, and the resulting platform
 * events are appended to the caller's vector. A press that maps to a finger is recorded as one of
 * its holders, and an event goes out only when that finger's holder list turns from empty to
 * non-empty or back. Keys, buttons and the stick share these lists, so overlapping presses merge.
 * Back and menu input bypasses the lists and is reported on release. Controller handles are kept
 * by instance id until the pad is removed or the object is destroyed.
 */
#include "engine/backend/SdlStandInFingers.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

// Where the stand-in fingers press, as fractions of the frame: the middle of each half.
constexpr float kLeftX = 0.25f, kRightX = 0.75f, kMiddleY = 0.5f;
// The stick counts as pushed left past this much and as released inside the smaller value, so a
// trembling thumb does not tap twice.
constexpr float kStickPressed = 0.5f, kStickReleased = 0.3f;
// Holders are keys (their key code) or controller buttons (offset by the controller's instance).
constexpr int64_t kButtonHolders = int64_t{1} << 40;
// Stick holders count down from just under the button range, one per controller instance. Key
// codes are 32-bit, so they stay far below and the three kinds of holder do not collide.
constexpr int64_t kStickHolder = kButtonHolders - 1;

int64_t buttonHolder(SDL_JoystickID instance, int button) {
    // Each instance gets 64 slots, more than SDL has buttons: instance 2, button 3 gives 2^40 +
    // 131.
    return kButtonHolders + int64_t(instance) * 64 + button;
}

/// The finger a key stands for, or 0.
int fingerForKey(SDL_Keycode k) {
    switch (k) {
    case SDLK_LEFT:
    case SDLK_a:
        return kLeftKeyFinger;
    case SDLK_RIGHT:
    case SDLK_d:
    case SDLK_SPACE:
        return kRightKeyFinger;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return kMainButtonFinger;
    default:
        return 0;
    }
}

int fingerForButton(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return kLeftKeyFinger;
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return kRightKeyFinger;
    case SDL_CONTROLLER_BUTTON_START:
        return kMainButtonFinger;
    default:
        return 0;
    }
}

} // namespace

SdlStandInFingers::~SdlStandInFingers() {
    for (auto& [id, controller] : controllers_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
}

void SdlStandInFingers::openConnectedControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // The key is the instance id, not the index i, because indices shift as pads come and go
        // and later events name the instance.
        if (SDL_GameController* c = SDL_GameControllerOpen(i))
            controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
    }
}

// Compares the holder list before and after the change. With Left held, pressing A adds a second
// holder silently; releasing Left leaves one, and only releasing A emits the up event. Adding a
// present holder or removing an absent one changes nothing.
void SdlStandInFingers::hold(int finger, int64_t holder, bool down, std::vector<PlatformEvent>& out) {
    std::vector<int64_t>& holders = held_[finger];
    const bool wasDown = !holders.empty();
    auto it = std::find(holders.begin(), holders.end(), holder);
    if (down && it == holders.end()) holders.push_back(holder);
    if (!down && it != holders.end()) holders.erase(it);
    const bool isDown = !holders.empty();
    if (wasDown == isDown) return;
    PlatformEvent pe{PlatformEvent::Type::FrameFingerDown};
    pe.pointerId = finger;
    if (finger == kMainButtonFinger) {
        pe.type = isDown ? PlatformEvent::Type::MainButtonDown : PlatformEvent::Type::MainButtonUp;
    } else {
        pe.type = isDown ? PlatformEvent::Type::FrameFingerDown : PlatformEvent::Type::FrameFingerUp;
        pe.x = finger == kLeftKeyFinger ? kLeftX : kRightX;
        pe.y = kMiddleY;
    }
    out.push_back(pe);
}

void SdlStandInFingers::stick(int instance, float x, std::vector<PlatformEvent>& out) {
    const int64_t holder = kStickHolder - instance;
    const std::vector<int64_t>& holders = held_[kLeftKeyFinger];
    // The holder list itself remembers whether this stick is pushed. An x of -0.6 presses, -0.4
    // keeps the press and -0.29 releases it.
    const bool pushed = std::find(holders.begin(), holders.end(), holder) != holders.end();
    if (!pushed && x < -kStickPressed) hold(kLeftKeyFinger, holder, true, out);
    if (pushed && x > -kStickReleased) hold(kLeftKeyFinger, holder, false, out);
}

bool SdlStandInFingers::handle(const SDL_Event& e, std::vector<PlatformEvent>& out) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        const SDL_Keycode k = e.key.keysym.sym;
        // Alt+Enter belongs to the window (fullscreen), never to the game.
        if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)) return true;
        if (down && e.key.repeat) return true;
        if (int finger = fingerForKey(k)) {
            hold(finger, int64_t(k), down, out);
            return true;
        }
        if (!down && (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK || k == SDLK_MENU)) {
            PlatformEvent pe{PlatformEvent::Type::KeyReleased};
            pe.key = k == SDLK_MENU ? KeyCode::Menu : KeyCode::Back;
            out.push_back(pe);
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // In this event SDL's which is a device index, as opening requires; in the removal event
        // below it is the instance id.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
            controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = controllers_.find(e.cdevice.which);
        if (it != controllers_.end()) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            controllers_.erase(it);
        }
        // A pad pulled out mid-press lifts what it held.
        for (int finger : {kLeftKeyFinger, kRightKeyFinger, kMainButtonFinger})
            for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
                hold(finger, buttonHolder(e.cdevice.which, b), false, out);
        // The stick's holder lies outside the button range, so the loop above does not reach it.
        hold(kLeftKeyFinger, kStickHolder - e.cdevice.which, false, out);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (int finger = fingerForButton(e.cbutton.button)) {
            hold(finger, buttonHolder(e.cbutton.which, e.cbutton.button), down, out);
        } else if (!down && e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
            PlatformEvent pe{PlatformEvent::Type::KeyReleased};
            pe.key = KeyCode::Back;
            out.push_back(pe);
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            stick(e.caxis.which, float(e.caxis.value) / 32767.0f, out);
        return true;
    default:
        return false;
    }
}

} // namespace engine
