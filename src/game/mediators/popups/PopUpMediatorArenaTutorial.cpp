#include "game/mediators/popups/PopUpMediatorArenaTutorial.h"

#include "game/ApplicationFacade.h"

namespace game {

void PopUpMediatorArenaTutorial::onRegister() {
    PopUpBaseMediator::onRegister();
    // Closing the pop-up removes this mediator and may drop it, so the listener works through the hub alone.
    listenToView(ArenaTutorialPopUp::START_ARENA, [hub = &facade()](engine::Event&) {
        hub->sendNotification(ApplicationFacade::CLOSE_THIS_POP_UP);
        hub->sendNotification(ApplicationFacade::START_ARENA);
    });
}

} // namespace game
