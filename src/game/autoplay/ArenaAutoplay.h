#pragma once

#include <cstdint>

namespace game {

class Autoplayer;
class ArenaTutorialPopUp;
class ScreenArena;

// The autoplayer in the arena: the fight plays itself, so it only presses the tutorial pop-up's start button
// once the pop-up has settled, and otherwise watches.
struct ArenaAutoplay {
    // Frames the tutorial pop-up stays on display before its start button is pressed, and between presses
    // should it still be there.
    static constexpr std::uint64_t TUTORIAL_WAIT_FRAMES = 30;

    static void frame(Autoplayer& player, ScreenArena& screen);
    static void tutorial(Autoplayer& player, ArenaTutorialPopUp& popUp);
};

} // namespace game
