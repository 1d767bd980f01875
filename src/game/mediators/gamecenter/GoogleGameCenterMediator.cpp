#include "game/mediators/gamecenter/GoogleGameCenterMediator.h"

#include "game/AppConstants.h"
#include "game/ApplicationFacade.h"
#include "game/mediators/SupportedService.h"
#include "game/model/DataProxy.h"

namespace game {

// The outcome listener captures this, so it has to be detached here, or a late outcome would call
// into a destroyed mediator.
GoogleGameCenterMediator::~GoogleGameCenterMediator() {
    if (service_ != nullptr) {
        service_->stopListening();
    }
}

std::vector<std::string> GoogleGameCenterMediator::listNotificationInterests() const {
    return {ApplicationFacade::SIGN_IN_TO_GAME_CENTER, ApplicationFacade::GET_ONLINE_LEADER_BOARD,
            ApplicationFacade::UPDATE_ONLINE_LEADER_BOARD_SCORE};
}

void GoogleGameCenterMediator::onRegister() {
    engine::OnlineGamesService* service =
        supportedService(ApplicationFacade::getInstance().services().onlineGames, UNSUPPORTED_MESSAGE);
    if (service == nullptr) {
        return;
    }
    service->create([this](engine::OnlineGamesOutcome outcome) { onOutcome(outcome); });
    service_ = service;
}

void GoogleGameCenterMediator::handleNotification(const engine::Notification& notification) {
    if (service_ == nullptr) {
        return;
    }
    const std::string& name = notification.getName();
    if (name == ApplicationFacade::SIGN_IN_TO_GAME_CENTER) {
        service_->startSignIn();
    } else if (name == ApplicationFacade::GET_ONLINE_LEADER_BOARD) {
        // This request only starts the sign-in. A successful outcome does not open the
        // leaderboards, so the player has to ask again afterwards.
        if (!service_->isSignedIn()) {
            service_->startSignIn();
            return;
        }
        // Scores go first so that a view filled from stored boards, as in LocalGamesService,
        // already includes them.
        submitScores();
        service_->showLeaderboards();
    } else if (name == ApplicationFacade::UPDATE_ONLINE_LEADER_BOARD_SCORE) {
        submitScores();
    }
}

void GoogleGameCenterMediator::submitScores() {
    if (!service_->isSignedIn()) {
        return;
    }
    const GameData& data = DataProxy::of(facade());
    service_->submitScore(AppConstants::DISTANCE_LEADERBOARD_ID, data.highScoreDistance());
    service_->submitScore(AppConstants::DAMAGE_LEADERBOARD_ID, data.highScoreDamage());
}

void GoogleGameCenterMediator::onOutcome(engine::OnlineGamesOutcome outcome) {
    engine::Log& log = ApplicationFacade::getInstance().services().log;
    switch (outcome) {
    case engine::OnlineGamesOutcome::SignInSucceeded:
        DataProxy::of(facade()).setWasAlredySingedInGameCenter(true);
        sendNotification(ApplicationFacade::SAVE_ALREADY_SINGED_IN_GAME_CENTER);
        break;
    case engine::OnlineGamesOutcome::SignInFailed:
        log.diagnostic(SIGN_IN_FAILED_MESSAGE);
        break;
    case engine::OnlineGamesOutcome::SignedOut:
        log.record(SIGNED_OUT_MESSAGE);
        break;
    case engine::OnlineGamesOutcome::LeaderboardViewDismissed:
        log.record(VIEW_CLOSED_MESSAGE);
        break;
    }
}

} // namespace game
