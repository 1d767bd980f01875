/*
 * Stores the purchase labels behind plain getters and setters that check nothing; the upgrade's
 * name and level take two separate calls, so a buyer makes both before posting.
 */
#include "game/model/TrackingData.h"

#include <utility>

namespace game {

// The reference points into this object, so a later set shows through it; copy the value to keep
// it.
const std::optional<std::string>& TrackingData::shurikenUpgradeName() const {
    return shurikenUpgradeName_;
}
void TrackingData::setShurikenUpgradeName(std::optional<std::string> value) {
    shurikenUpgradeName_ = std::move(value);
}

std::int32_t TrackingData::shurikenUpgradeLevel() const {
    return shurikenUpgradeLevel_;
}
void TrackingData::setShurikenUpgradeLevel(std::int32_t value) {
    shurikenUpgradeLevel_ = value;
}

const std::optional<std::string>& TrackingData::skinUnlockedName() const {
    return skinUnlockedName_;
}
void TrackingData::setSkinUnlockedName(std::optional<std::string> value) {
    skinUnlockedName_ = std::move(value);
}

const std::optional<std::string>& TrackingData::potionBoughtName() const {
    return potionBoughtName_;
}
void TrackingData::setPotionBoughtName(std::optional<std::string> value) {
    potionBoughtName_ = std::move(value);
}

} // namespace game
