/*
 * Turns the view's quit event into a log entry and then a request to the platform shell to end the
 * program.
 */
#include "game/mediators/popups/PopUpMediatorQuitGame.h"

#include "engine/platform/AppShell.h"
#include "game/ApplicationFacade.h"

namespace game {

void PopUpMediatorQuitGame::onRegister() {
    PopUpBaseMediator::onRegister();
    listenToView(QuitGamePopUp::QUIT_GAME, [](engine::Event&) {
        engine::Services& services = ApplicationFacade::getInstance().services();
        services.log.record("quit");
        // Without a shell, the press is only logged.
        if (services.shell != nullptr) {
            services.shell->requestQuit();
        }
    });
}

} // namespace game
