/*
 * Turns the pop-up's share and leaderboard buttons into a request notification followed by a
 * tracking one.
 */
#include "game/mediators/popups/PopUpMediatorHighScore.h"

#include "game/ApplicationFacade.h"

#include <string>

namespace game {

void PopUpMediatorHighScore::onRegister() {
    PopUpBaseMediator::onRegister();
    // Both listeners use this again after their first notification, so handling that request must
    // not remove and drop this mediator.
    listenToView(HighScorePopUp::SHARE_CONTENT, [this](engine::Event&) {
        sendNotification(ApplicationFacade::SHARE_CONTENT);
        sendNotification(ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT, std::string(SHARE_BUTTON_ID));
    });
    listenToView(HighScorePopUp::OPEN_ONLINE_LADDERS, [this](engine::Event&) {
        sendNotification(ApplicationFacade::GET_ONLINE_LEADER_BOARD);
        sendNotification(ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT,
                         std::string(ONLINE_LADDERS_BUTTON_ID));
    });
}

} // namespace game
