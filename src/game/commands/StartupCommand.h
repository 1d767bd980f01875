#pragma once

#include "engine/mvc/Mediator.h"

namespace game {

// Runs once, for STARTUP: registers the game state holder, then the start-up mediator with the root object.
class StartupCommand : public engine::Command {
public:
    void execute(engine::Facade& facade, const engine::Notification& notification) override;
};

} // namespace game
