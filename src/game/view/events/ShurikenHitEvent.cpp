/*
 * Shares ownership of the star, so it stays alive while the event does.
 */
#include "game/view/events/ShurikenHitEvent.h"

namespace game {

ShurikenHitEvent::ShurikenHitEvent(std::shared_ptr<ShurikenArenaComponent> shuriken)
    : engine::Event(SHURIKEN_HIT), shuriken_(std::move(shuriken)) {}

ShurikenHitEvent::~ShurikenHitEvent() = default;

} // namespace game
