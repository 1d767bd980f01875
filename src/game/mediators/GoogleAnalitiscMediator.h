#pragma once

#include "engine/mvc/Mediator.h"

namespace game {

// Reports screen views and events to the analytics service. Registered at start-up; it reports once the
// service interface exists.
class GoogleAnalitiscMediator : public engine::Mediator {
public:
    static constexpr const char* NAME = "GoogleAnalitiscMediator";
    GoogleAnalitiscMediator() : engine::Mediator(NAME) {}
};

} // namespace game
