#include "game/mediators/popups/PopUpMediatorRatingQuest.h"

#include "game/ApplicationFacade.h"
#include "game/model/DataProxy.h"

#include <string>

namespace game {

void PopUpMediatorRatingQuest::onRegister() {
    PopUpBaseMediator::onRegister();
    // Closing the pop-up removes this mediator and may drop it, so the listener works through the hub alone.
    listenToView(RatingQuestPopUp::GO_TO_RATING_PAGE, [](engine::Event&) {
        ApplicationFacade& hub = ApplicationFacade::getInstance();
        DataProxy::of(hub).setRatingQuestAlreadyClicked(true);
        hub.sendNotification(ApplicationFacade::SAVE_RATING_QUEST_STATE);
        hub.sendNotification(ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT, std::string(RATING_BUTTON_ID));
        hub.sendNotification(ApplicationFacade::CLOSE_THIS_POP_UP);
        // The quest is done only once its page was shown; a browser that could not be opened leaves it
        // open, and it comes back on its schedule.
        if (!hub.openWebPage(hub.webLinks().ratingUrl)) {
            DataProxy::of(hub).setRatingQuestAlreadyClicked(false);
            hub.sendNotification(ApplicationFacade::SAVE_RATING_QUEST_STATE);
        }
    });
}

} // namespace game
