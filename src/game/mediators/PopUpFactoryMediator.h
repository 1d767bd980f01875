#pragma once

#include "engine/mvc/Mediator.h"

namespace game {

// Builds the high score pop-up on request. Registered at start-up; it builds the pop-up together with the
// high score view.
class PopUpFactoryMediator : public engine::Mediator {
public:
    static constexpr const char* NAME = "PopUpFactoryMediator";
    PopUpFactoryMediator() : engine::Mediator(NAME) {}
};

} // namespace game
