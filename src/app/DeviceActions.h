#pragma once

#include <SDL.h>

#include <optional>
#include <string>

namespace app {

// What the player's devices mean to the game. Keyboard, gamepad and input script all end in these, so a
// script that names a key covers every device that gives the same action. The mouse wheel, which carries an
// amount, is a scroll of its own (PlayerInput), as touches are.
enum class DeviceAction {
    Tap,              // Space, Up, gamepad A: a tap anywhere (a jump), never a button
    Back,             // Escape, a phone's back button, gamepad B: one step back
    Confirm,          // Enter: the default button of what is shown
    Pause,            // P, gamepad Start: pause or go on
    PageLeft,         // Left, gamepad d-pad left: the previous skin in the gallery
    PageRight,        // Right, gamepad d-pad right: the next skin
    ToggleFullscreen, // F11, Alt+Enter
};

std::optional<DeviceAction> actionForKey(SDL_Keycode key, Uint16 modifiers);
std::optional<DeviceAction> actionForControllerButton(Uint8 button);
// The key names of input scripts: space, up, enter, escape, left, right, p, f11.
std::optional<DeviceAction> actionForKeyName(const std::string& name);
// The name an input script uses for the action (what --record writes).
const char* keyNameOf(DeviceAction action);

} // namespace app
