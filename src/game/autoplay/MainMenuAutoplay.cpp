#include "game/autoplay/MainMenuAutoplay.h"

namespace game {

void MainMenuAutoplay::frame(Autoplayer& player, ScreenMainMenue& screen) {
    if (player.framesOnScreen() < IDLE_FRAMES || !screen.startButton()) {
        return;
    }
    // Pressing Play starts the fade to the gate run, and nothing is pressed while the screen changes.
    player.record("main menu: play");
    player.tapOn(*screen.startButton());
}

} // namespace game
