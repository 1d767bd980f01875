/*
 * Lookups without state that reduce keys, controller buttons and script key names to one
 * DeviceAction, and name an action again for a script. An input with no meaning gives nullopt,
 * which leaves the caller to decide what to do with it. The two name functions must agree: each
 * name keyNameOf returns has to give the same action back in actionForKeyName, or a recorded run
 * would replay differently.
 */
#include "app/DeviceActions.h"

namespace app {

std::optional<DeviceAction> actionForKey(SDL_Keycode key, Uint16 modifiers) {
    switch (key) {
    case SDLK_SPACE:
    case SDLK_UP:
        return DeviceAction::Tap;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return DeviceAction::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // KMOD_ALT covers the left and the right Alt key; other modifiers are ignored, so
        // Ctrl+Enter still confirms.
        return (modifiers & KMOD_ALT) != 0 ? DeviceAction::ToggleFullscreen : DeviceAction::Confirm;
    case SDLK_p:
    case SDLK_PAUSE:
        return DeviceAction::Pause;
    case SDLK_LEFT:
        return DeviceAction::PageLeft;
    case SDLK_RIGHT:
        return DeviceAction::PageRight;
    case SDLK_F11:
        return DeviceAction::ToggleFullscreen;
    default:
        return std::nullopt;
    }
}

std::optional<DeviceAction> actionForControllerButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return DeviceAction::Tap;
    case SDL_CONTROLLER_BUTTON_B:
        return DeviceAction::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return DeviceAction::Pause;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return DeviceAction::PageLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return DeviceAction::PageRight;
    default:
        return std::nullopt;
    }
}

// Names match exactly, so "Space" gives nullopt.
std::optional<DeviceAction> actionForKeyName(const std::string& name) {
    if (name == "space" || name == "up") {
        return DeviceAction::Tap;
    }
    if (name == "escape") {
        return DeviceAction::Back;
    }
    if (name == "enter") {
        return DeviceAction::Confirm;
    }
    if (name == "p") {
        return DeviceAction::Pause;
    }
    if (name == "left") {
        return DeviceAction::PageLeft;
    }
    if (name == "right") {
        return DeviceAction::PageRight;
    }
    if (name == "f11") {
        return DeviceAction::ToggleFullscreen;
    }
    return std::nullopt;
}

// The action no longer knows its device, so the Up key comes out as "space" and Alt+Enter as
// "f11".
const char* keyNameOf(DeviceAction action) {
    switch (action) {
    case DeviceAction::Tap:
        return "space";
    case DeviceAction::Back:
        return "escape";
    case DeviceAction::Confirm:
        return "enter";
    case DeviceAction::Pause:
        return "p";
    case DeviceAction::PageLeft:
        return "left";
    case DeviceAction::PageRight:
        return "right";
    case DeviceAction::ToggleFullscreen:
        return "f11";
    }
    // Reached only by a value outside the enumerators.
    return "space";
}

} // namespace app
