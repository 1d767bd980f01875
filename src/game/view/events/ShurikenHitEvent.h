#pragma once

#include "engine/events/Event.h"
#include "game/view/components/arena/ShurikenArenaComponent.h"

#include <memory>

namespace game {

// Raised by the arena when a star that does not miss reaches the living monster; it carries that star.
class ShurikenHitEvent : public engine::Event {
public:
    static constexpr const char* SHURIKEN_HIT = "SHURIKEN_HIT";

    explicit ShurikenHitEvent(std::shared_ptr<ShurikenArenaComponent> shuriken);
    ~ShurikenHitEvent() override;

    const std::shared_ptr<ShurikenArenaComponent>& shuriken() const { return shuriken_; }

private:
    std::shared_ptr<ShurikenArenaComponent> shuriken_;
};

} // namespace game
