#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// What the online games service tells the game, some time after it was asked.
enum class OnlineGamesOutcome { SignInSucceeded, SignInFailed, SignedOut, LeaderboardViewDismissed };

// An online games service: sign-in, scores on leaderboards and its own leaderboard view.
class OnlineGamesService {
public:
    using OutcomeListener = std::function<void(OnlineGamesOutcome)>;

    virtual ~OnlineGamesService() = default;
    // Whether this device can reach the service at all.
    virtual bool isSupported() const = 0;
    // Starts the service; from then on every outcome goes to the listener (an empty one stops that).
    virtual void create(OutcomeListener listener) = 0;
    // Forgets the listener; no outcome is reported after this.
    virtual void stopListening() = 0;
    // Whether the player is signed in right now.
    virtual bool isSignedIn() const = 0;
    // Starts signing the player in; the result arrives later as an outcome.
    virtual void startSignIn() = 0;
    // Sends a score to the leaderboard with this identifier.
    virtual void submitScore(const std::string& leaderboardId, std::int32_t score) = 0;
    // Shows the service's own leaderboard view; its dismissal arrives later as an outcome.
    virtual void showLeaderboards() = 0;
};

} // namespace engine
