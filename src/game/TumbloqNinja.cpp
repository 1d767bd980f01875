/*
 * Connects the services to the facade first, then starts it with this root object.
 */
#include "game/TumbloqNinja.h"

#include "game/ApplicationFacade.h"

namespace game {

TumbloqNinja::TumbloqNinja(engine::Services& services) : services_(services) {
    ApplicationFacade& facade = ApplicationFacade::getInstance();
    facade.setServices(&services_);
    facade.startup(*this);
}

} // namespace game
