/*
 * Scatters a plain hit's number around the given point and speeds up its rise with each call.
 */
#include "game/view/components/arena/NormalDamageLabel.h"

#include "game/ApplicationFacade.h"
#include "game/view/theme/CustomTheme.h"

namespace game {

NormalDamageLabel::NormalDamageLabel(std::int32_t damage, std::int32_t startX, std::int32_t startY)
    : DamageLabel(damage, CustomTheme::NORMAL_DMG_LABEL) {
    engine::RandomSource& random = ApplicationFacade::getInstance().services().random;
    // With startX 100 and a draw of 0.5 this is 100 - 10 + 30 = 120.
    const double x = startX + START_X_OFFSET + random.next() * START_X_SPREAD;
    const double y = startY + START_Y_OFFSET + random.next() * START_Y_SPREAD;
    setPosition(x, y);
}

void NormalDamageLabel::moveAnimation() {
    // The speed grows before the move, so the first two rises are 2.1 and 2.2 units.
    currentSpeed_ += ACCELERATION;
    setY(y() - currentSpeed_);
}

} // namespace game
