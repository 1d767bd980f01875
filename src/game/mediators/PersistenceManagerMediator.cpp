#include "game/mediators/PersistenceManagerMediator.h"

#include "game/ApplicationFacade.h"

namespace game {

std::vector<std::string> PersistenceManagerMediator::listNotificationInterests() const {
    return {ApplicationFacade::GET_PERSISTANCE_DATA};
}

void PersistenceManagerMediator::handleNotification(const engine::Notification& notification) {
    if (notification.getName() == ApplicationFacade::GET_PERSISTANCE_DATA) {
        sendNotification(ApplicationFacade::GET_PERSISTANCE_DATA_REPLAY);
    }
}

} // namespace game
