#pragma once

#include "engine/core/Log.h"

#include <SDL.h>

namespace app {

// The side in pixels of the icon drawn for the window (the window manager scales it for its title bar and
// task switcher).
inline constexpr int WINDOW_ICON_PIXELS = 64;

// Gives the window the game's icon, drawn from the same picture as the desktop menu's icon. When the
// picture cannot be drawn one diagnostic says so and the window keeps the system's icon.
void setWindowIcon(SDL_Window* window, engine::Log& log);

} // namespace app
