/*
 * Logs the arena on its frame zero and taps the tutorial's start button at intervals.
 */
#include "game/autoplay/ArenaAutoplay.h"

#include "game/autoplay/Autoplayer.h"
#include "game/view/popup/ArenaTutorialPopUp.h"
#include "game/view/screens/ScreenArena.h"

namespace game {

void ArenaAutoplay::frame(Autoplayer& player, ScreenArena& /*screen*/) {
    if (player.framesOnScreen() == 0) {
        player.record("arena: watching the fight");
    }
}

void ArenaAutoplay::tutorial(Autoplayer& player, ArenaTutorialPopUp& popUp) {
    const std::uint64_t shown = player.framesOnScreen();
    // Taps fall on frames 30, 60, 90; the first test keeps the unsigned subtraction from wrapping.
    if (shown < TUTORIAL_WAIT_FRAMES || (shown - TUTORIAL_WAIT_FRAMES) % TUTORIAL_WAIT_FRAMES != 0 ||
        !popUp.startButton()) {
        return;
    }
    player.record("arena: start the fight");
    player.tapOn(*popUp.startButton());
}

} // namespace game
