/*
 * Plays the service's side by hand: create stores the listener, and finishSignIn, signOut and
 * dismissLeaderboards each pass it one outcome through report.
 */
#include "engine/platform/RecordingOnlineGamesService.h"

namespace engine {

void RecordingOnlineGamesService::create(OutcomeListener listener) {
    ++creations_;
    listener_ = std::move(listener);
}

void RecordingOnlineGamesService::submitScore(const std::string& leaderboardId, std::int32_t score) {
    submissions_.emplace_back(leaderboardId, score);
}

void RecordingOnlineGamesService::finishSignIn(bool succeeded) {
    if (succeeded) {
        // Set before reporting, so a listener that asks isSignedIn sees the new state.
        signedIn_ = true;
    }
    report(succeeded ? OnlineGamesOutcome::SignInSucceeded : OnlineGamesOutcome::SignInFailed);
}

void RecordingOnlineGamesService::signOut() {
    signedIn_ = false;
    report(OnlineGamesOutcome::SignedOut);
}

void RecordingOnlineGamesService::dismissLeaderboards() {
    report(OnlineGamesOutcome::LeaderboardViewDismissed);
}

void RecordingOnlineGamesService::report(OnlineGamesOutcome outcome) const {
    // Empty before create and after stopListening; calling an empty std::function would throw.
    if (listener_) {
        listener_(outcome);
    }
}

} // namespace engine
