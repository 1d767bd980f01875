#include "game/mediators/gamecenter/LocalGamesService.h"

#include "engine/store/KeyValueStore.h"
#include "game/AppConstants.h"
#include "game/ApplicationFacade.h"
#include "game/mediators/PersistenceManagerMediator.h"
#include "game/view/popup/LeaderboardPopUp.h"

#include <memory>

namespace game {

void LocalGamesService::create(OutcomeListener listener) {
    listener_ = std::move(listener);
    created_ = true;
}

void LocalGamesService::startSignIn() {
    report(engine::OnlineGamesOutcome::SignInSucceeded);
}

void LocalGamesService::submitScore(const std::string& leaderboardId, std::int32_t score) {
    engine::KeyValueStore* saved = store();
    if (saved == nullptr) {
        return;
    }
    const std::vector<engine::ScoreEntry>& entries = saved->scores(leaderboardId);
    // The newest entry is the one with the highest sequence, wherever it stands in the list. With
    // 900 at sequence 4 and 700 at sequence 5, submitting 700 again is skipped, while 900 goes on
    // to addScore.
    const engine::ScoreEntry* newest = nullptr;
    for (const engine::ScoreEntry& entry : entries) {
        if (newest == nullptr || entry.sequence > newest->sequence) {
            newest = &entry;
        }
    }
    if (newest != nullptr && newest->score == score) {
        return;
    }
    const double now = ApplicationFacade::getInstance().services().wallClock.nowMs();
    saved->addScore(leaderboardId, score, now, BOARD_SIZE);
    // A write that fails keeps the entry for the next save, as with every other saved value.
    saved->save();
}

void LocalGamesService::showLeaderboards() {
    engine::KeyValueStore* saved = store();
    static const std::vector<engine::ScoreEntry> none;
    auto popUp = std::make_shared<LeaderboardPopUp>(
        saved != nullptr ? saved->scores(AppConstants::DISTANCE_LEADERBOARD_ID) : none,
        saved != nullptr ? saved->scores(AppConstants::DAMAGE_LEADERBOARD_ID) : none);
    // The callback holds this, so the service has to outlive the pop-up. After stopListening a
    // dismissal still arrives here, but report drops it.
    popUp->setOnDismissed([this] { report(engine::OnlineGamesOutcome::LeaderboardViewDismissed); });
    ApplicationFacade::getInstance().sendNotification(ApplicationFacade::SHOW_LEADERBOARD_POP_UP, popUp);
}

engine::KeyValueStore* LocalGamesService::store() {
    auto mediator = ApplicationFacade::getInstance().retrieveMediator(PersistenceManagerMediator::NAME);
    // The cast gives null for a null pointer as well as for a mediator of another type, so one
    // check covers both.
    const auto* persistence = dynamic_cast<const PersistenceManagerMediator*>(mediator.get());
    return persistence != nullptr ? persistence->store() : nullptr;
}

void LocalGamesService::report(engine::OnlineGamesOutcome outcome) {
    if (listener_) {
        listener_(outcome);
    }
}

} // namespace game
