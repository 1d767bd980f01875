#include "game/view/components/arena/NormalDamageLabel.h"

#include "game/view/theme/CustomTheme.h"

namespace game {

NormalDamageLabel::NormalDamageLabel(std::int32_t damage, std::int32_t startX, std::int32_t startY)
    : DamageLabel(damage, CustomTheme::NORMAL_DMG_LABEL, START_SPEED, ACCELERATION) {
    placeAtRandom(startX, startY, START_X_OFFSET, START_X_SPREAD, START_Y_OFFSET, START_Y_SPREAD);
}

} // namespace game
