#pragma once

#include "engine/events/Event.h"

#include <string>

namespace game {

// Raised by the laboratory when the player asks to buy one of its items; it carries the item's id. It does
// not bubble.
class BuyInLaborEvent : public engine::Event {
public:
    static constexpr const char* BUY_IN_LABOR = "BUY_IN_LABOR";

    explicit BuyInLaborEvent(std::string itemName);
    ~BuyInLaborEvent() override;

    const std::string& itemName() const { return itemName_; }

private:
    std::string itemName_;
};

} // namespace game
