#include "game/view/components/arena/CriticalDamageLabel.h"

#include "game/view/theme/CustomTheme.h"

#include <algorithm>

namespace game {

CriticalDamageLabel::CriticalDamageLabel(std::int32_t damage, std::int32_t startX, std::int32_t startY)
    : DamageLabel(damage, CustomTheme::CRITICAL_DMG_LABEL, START_SPEED, ACCELERATION) {
    placeAtRandom(startX, startY, START_X_OFFSET, START_X_SPREAD, START_Y_OFFSET, START_Y_SPREAD);
}

void CriticalDamageLabel::moveAnimation() {
    // The scale stops exactly at its bounds, so each way takes five steps whatever the rounding of 0.1.
    switch (phase_) {
    case Phase::Grow:
        currentScale_ = std::min(currentScale_ + SCALA_ACCELERATION, MAX_SCALA);
        setScale(currentScale_);
        if (currentScale_ >= MAX_SCALA) {
            phase_ = Phase::Shrink;
        }
        break;
    case Phase::Shrink:
        currentScale_ = std::max(currentScale_ - SCALA_ACCELERATION, MIN_SCALA);
        setScale(currentScale_);
        if (currentScale_ <= MIN_SCALA) {
            phase_ = Phase::Rise;
        }
        break;
    case Phase::Rise:
        DamageLabel::moveAnimation();
        break;
    }
}

} // namespace game
