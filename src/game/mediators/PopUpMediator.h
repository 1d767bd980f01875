#pragma once

#include "engine/mvc/Mediator.h"

namespace game {

// Presents the modal pop-ups over everything else, one at a time. Registered at start-up; it takes on the
// loading pop-up and the game's pop-ups together with the pop-up layer.
class PopUpMediator : public engine::Mediator {
public:
    static constexpr const char* NAME = "PopUpMediator";
    PopUpMediator() : engine::Mediator(NAME) {}
};

} // namespace game
