/*
 * The id is moved into the event, so it outlives the caller's string.
 */
#include "game/view/events/BuyInLaborEvent.h"

namespace game {

BuyInLaborEvent::BuyInLaborEvent(std::string itemName)
    : engine::Event(BUY_IN_LABOR), itemName_(std::move(itemName)) {}

BuyInLaborEvent::~BuyInLaborEvent() = default;

} // namespace game
