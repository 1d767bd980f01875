#pragma once

#include "game/autoplay/Autoplayer.h"
#include "game/view/screens/ScreenForge.h"

namespace game {

// The forge: buy every upgrade the coins allow, one every little while, then go home.
struct ForgeAutoplay {
    static constexpr std::uint64_t STEP_FRAMES = 20;
    static void frame(Autoplayer& player, ScreenForge& screen);
};

} // namespace game
