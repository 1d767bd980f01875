/*
 * Holds damage per tick and remaining ticks as given; nothing here counts down, so the caller
 * lowers the duration.
 */
#include "game/model/PoisonData.h"

namespace game {

double PoisonData::poisonDamagePerTick() const {
    return poisonDamagePerTick_;
}
void PoisonData::setPoisonDamagePerTick(double value) {
    poisonDamagePerTick_ = value;
}

std::int32_t PoisonData::poisonDuration() const {
    return poisonDuration_;
}
void PoisonData::setPoisonDuration(std::int32_t value) {
    poisonDuration_ = value;
}

} // namespace game
