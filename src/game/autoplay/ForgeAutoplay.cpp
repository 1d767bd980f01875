#include "game/autoplay/ForgeAutoplay.h"

namespace game {

void ForgeAutoplay::frame(Autoplayer& player, ScreenForge& screen) {
    if (player.framesOnScreen() < STEP_FRAMES || player.framesOnScreen() % STEP_FRAMES != 0) {
        return;
    }
    // A row shows its upgrade button only while the coins buy its next level.
    for (const auto& row : screen.forgeRows()) {
        const auto& button = row ? row->upgradeButton() : nullptr;
        if (button && button->visible() && button->stage() != nullptr) {
            player.record("forge: upgrade " + row->rowTitel());
            player.tapOn(*button);
            return;
        }
    }
    if (screen.backButton()) {
        player.record("forge: home");
        player.tapOn(*screen.backButton());
    }
}

} // namespace game
