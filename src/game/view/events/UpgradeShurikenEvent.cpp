/*
 * Keeps its own string for the stat's title, independent of the caller's.
 */
#include "game/view/events/UpgradeShurikenEvent.h"

namespace game {

UpgradeShurikenEvent::UpgradeShurikenEvent(std::string upgradeName)
    : engine::Event(UPGRADE_SHURIKEN), upgradeName_(std::move(upgradeName)) {}

UpgradeShurikenEvent::~UpgradeShurikenEvent() = default;

} // namespace game
