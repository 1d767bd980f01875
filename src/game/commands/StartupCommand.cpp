/*
 * Puts the game data in place before the mediator, because registering the mediator runs the
 * start-up, which already reads that data through the facade.
 */
#include "game/commands/StartupCommand.h"

#include "engine/mvc/Facade.h"
#include "game/TumbloqNinja.h"
#include "game/mediators/ApplicationMediator.h"
#include "game/model/DataProxy.h"

namespace game {

void StartupCommand::execute(engine::Facade& facade, const engine::Notification& notification) {
    TumbloqNinja* root = notification.bodyAs<TumbloqNinja*>();
    facade.registerProxy(std::make_shared<DataProxy>());
    facade.registerMediator(std::make_shared<ApplicationMediator>(*root));
}

} // namespace game
