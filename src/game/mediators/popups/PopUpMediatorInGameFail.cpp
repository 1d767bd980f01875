#include "game/mediators/popups/PopUpMediatorInGameFail.h"

#include "game/ApplicationFacade.h"

#include <string>

namespace game {

void PopUpMediatorInGameFail::onRegister() {
    PopUpBaseMediator::onRegister();
    // Closing the pop-up removes this mediator and may drop it, so the listener works through the hub alone.
    listenToView(InGameFailPopUp::RESTART_IN_GAME_SCREEN, [hub = &facade()](engine::Event&) {
        hub->sendNotification(ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT,
                              std::string(TRY_AGAIN_BUTTON_ID));
        hub->sendNotification(ApplicationFacade::CLOSE_THIS_POP_UP, true);
        hub->sendNotification(ApplicationFacade::RESTART_IN_GAME_SCENARIO);
    });
}

} // namespace game
