#pragma once

#include "game/autoplay/Autoplayer.h"
#include "game/view/screens/ScreenMainMenue.h"

#include <cstdint>

namespace game {

// How the autoplayer plays the main menu: it waits until the menu has been on display a moment, then
// presses Play.
struct MainMenuAutoplay {
    // Frames the menu stays on display before Play is pressed.
    static constexpr std::uint64_t IDLE_FRAMES = 30;

    static void frame(Autoplayer& player, ScreenMainMenue& screen);
};

} // namespace game
