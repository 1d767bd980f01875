#include "game/autoplay/ArenaFinishedAutoplay.h"

namespace game {

void ArenaFinishedAutoplay::frame(Autoplayer& player, ArenaFinishedPopUp& popUp) {
    if (player.framesOnScreen() < PAUSE_FRAMES || popUp.isDigging()) {
        return;
    }
    const auto& dig = popUp.digButton();
    if (dig && dig->stage() != nullptr && dig->visible()) {
        player.record("result: dig");
        player.tapOn(*dig);
        return;
    }
    // After the finds: close once the last one has been on show for a moment.
    const auto& close = popUp.closeButton();
    if (close && close->stage() != nullptr && close->visible() &&
        player.framesOnScreen() % PAUSE_FRAMES == 0) {
        player.record("result: close");
        player.tapOn(*close);
    }
}

} // namespace game
