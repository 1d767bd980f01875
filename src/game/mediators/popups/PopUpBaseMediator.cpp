/*
 * Relays the view's close event as a notification; overriding classes call this onRegister to keep
 * that.
 */
#include "game/mediators/popups/PopUpBaseMediator.h"

#include "game/ApplicationFacade.h"

namespace game {

void PopUpBaseMediator::onRegister() {
    listenToView(BasePopUp::CLOSE_POP_UP,
                 [this](engine::Event&) { sendNotification(ApplicationFacade::CLOSE_THIS_POP_UP); });
}

} // namespace game
