#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// The labels of the last purchase, filled by the buyer right before it posts the matching analytics
// event. Each label stays unset until its first purchase.
class TrackingData {
public:
    // The stat name upgraded.
    const std::optional<std::string>& shurikenUpgradeName() const;
    void setShurikenUpgradeName(std::optional<std::string> value);

    // The level reached.
    std::int32_t shurikenUpgradeLevel() const;
    void setShurikenUpgradeLevel(std::int32_t value);

    // The id of the skin bought.
    const std::optional<std::string>& skinUnlockedName() const;
    void setSkinUnlockedName(std::optional<std::string> value);

    // The laboratory item bought.
    const std::optional<std::string>& potionBoughtName() const;
    void setPotionBoughtName(std::optional<std::string> value);

private:
    std::optional<std::string> shurikenUpgradeName_;
    std::int32_t shurikenUpgradeLevel_ = 0;
    std::optional<std::string> skinUnlockedName_;
    std::optional<std::string> potionBoughtName_;
};

} // namespace game
