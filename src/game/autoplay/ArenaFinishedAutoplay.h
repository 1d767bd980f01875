#pragma once

#include "game/autoplay/Autoplayer.h"
#include "game/view/popup/ArenaFinishedPopUp.h"

namespace game {

// The result pop-up: once it has slid in, dig (the one free go), wait for every find, then close it.
struct ArenaFinishedAutoplay {
    // Frames to wait between steps, as a player who looks at the result would.
    static constexpr std::uint64_t PAUSE_FRAMES = 45;
    static void frame(Autoplayer& player, ArenaFinishedPopUp& popUp);
};

} // namespace game
