#pragma once

#include "game/autoplay/Autoplayer.h"
#include "game/view/screens/ScreenLabor.h"

namespace game {

// The laboratory: buy one thing the grapes allow (the dearest potion first, the juice last), then go home.
struct LaborAutoplay {
    static constexpr std::uint64_t STEP_FRAMES = 40;
    static void frame(Autoplayer& player, ScreenLabor& screen);
};

} // namespace game
