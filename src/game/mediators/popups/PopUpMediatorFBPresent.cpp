#include "game/mediators/popups/PopUpMediatorFBPresent.h"

#include "game/ApplicationFacade.h"

#include <string>

namespace game {

void PopUpMediatorFBPresent::onRegister() {
    PopUpBaseMediator::onRegister();
    // Closing the pop-up removes this mediator and may drop it, so the listener works through the hub alone.
    listenToView(FBPresentPopUp::GO_TO_RATING_PAGE, [](engine::Event&) {
        ApplicationFacade& hub = ApplicationFacade::getInstance();
        hub.sendNotification(ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT, std::string(COMMUNITY_BUTTON_ID));
        hub.sendNotification(ApplicationFacade::CLOSE_THIS_POP_UP);
        hub.openWebPage(hub.webLinks().favebookUrl);
    });
}

} // namespace game
