/*
 * Shortens large amounts by testing limits from the highest down, so the first match fixes both
 * unit and decimals.
 */
#include "game/model/DamageTextUtil.h"

#include "engine/core/FixedDecimal.h"

namespace game {

namespace {

constexpr double THOUSAND = 1000;
constexpr double MILLION = 1000000;

} // namespace

std::string DamageTextUtil::getFormatedNumberValue(std::int32_t value) {
    // Dividing as double keeps the fraction for rounding: 1130000 / 1000000 is 1.13, shown as
    // "1.13M".
    const double amount = value;
    if (value > 99999999) {
        return engine::toFixed(amount / MILLION, 0) + "M";
    }
    if (value > 9999999) {
        return engine::toFixed(amount / MILLION, 1) + "M";
    }
    if (value > 999999) {
        return engine::toFixed(amount / MILLION, 2) + "M";
    }
    if (value > 9999) {
        return engine::toFixed(amount / THOUSAND, 0) + "k";
    }
    return std::to_string(value);
}

} // namespace game
