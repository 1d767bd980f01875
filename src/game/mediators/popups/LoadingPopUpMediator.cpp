/*
 * Passes loading progress from a notification on to the pop-up's view.
 */
#include "game/mediators/popups/LoadingPopUpMediator.h"

#include "game/ApplicationFacade.h"

namespace game {

std::vector<std::string> LoadingPopUpMediator::listNotificationInterests() const {
    return {ApplicationFacade::UPDATE_LOADING_POP_UP_STATUS};
}

void LoadingPopUpMediator::handleNotification(const engine::Notification& notification) {
    if (notification.getName() == ApplicationFacade::UPDATE_LOADING_POP_UP_STATUS) {
        // The sender has to put a double in the body; it reaches the view unchanged.
        view()->updateProgress(notification.bodyAs<double>());
    }
}

} // namespace game
