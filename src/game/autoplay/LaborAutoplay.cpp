#include "game/autoplay/LaborAutoplay.h"

#include <array>

namespace game {

void LaborAutoplay::frame(Autoplayer& player, ScreenLabor& screen) {
    // The player acts every STEP_FRAMES: a moment missed while nothing could be pressed (a screen change
    // under way) comes again, so the laboratory is always left.
    const std::uint64_t shown = player.framesOnScreen();
    if (shown < STEP_FRAMES || shown % STEP_FRAMES != 0) {
        return;
    }
    if (shown == STEP_FRAMES) {
        // A row shows its buy button only while the grapes pay for it.
        const std::array<const std::shared_ptr<LaborRow>*, 5> dearestFirst{
            &screen.laborPotionPoisonRow(), &screen.laborPotionFreezRow(), &screen.laborPotionLootRow(),
            &screen.laborPotionDamageRow(), &screen.laborBuyCoinsRow()};
        for (const auto* row : dearestFirst) {
            const auto& button = *row ? (*row)->buyButton() : nullptr;
            if (button && button->visible() && button->stage() != nullptr) {
                player.record("laboratory: buy " + (*row)->titleLabel()->text());
                player.tapOn(*button);
                return;
            }
        }
    } else if (screen.homeButton()) {
        player.record("laboratory: home");
        player.tapOn(*screen.homeButton());
    }
}

} // namespace game
