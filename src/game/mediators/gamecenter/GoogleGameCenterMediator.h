#pragma once

#include "engine/mvc/Mediator.h"

namespace game {

// Signs in to the online game service and submits the records. Registered at start-up; it speaks to the
// service once the service interface exists.
class GoogleGameCenterMediator : public engine::Mediator {
public:
    static constexpr const char* NAME = "GoogleGameCenterMediator";
    GoogleGameCenterMediator() : engine::Mediator(NAME) {}
};

} // namespace game
