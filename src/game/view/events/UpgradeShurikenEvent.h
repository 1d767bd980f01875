#pragma once

#include "engine/events/Event.h"

#include <string>

namespace game {

// Raised by the forge when the player asks to raise a stat; it carries the stat's title. It does not bubble.
class UpgradeShurikenEvent : public engine::Event {
public:
    static constexpr const char* UPGRADE_SHURIKEN = "UPGRADE_SHURIKEN";

    explicit UpgradeShurikenEvent(std::string upgradeName);
    ~UpgradeShurikenEvent() override;

    const std::string& upgradeName() const { return upgradeName_; }

private:
    std::string upgradeName_;
};

} // namespace game
