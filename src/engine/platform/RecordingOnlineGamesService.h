#pragma once

#include "engine/platform/OnlineGamesService.h"

#include <utility>
#include <vector>

namespace engine {

// Tests: keeps every request and answers only when told to. It can play a device without the service.
class RecordingOnlineGamesService : public OnlineGamesService {
public:
    explicit RecordingOnlineGamesService(bool supported = true) : supported_(supported) {}
    void setSupported(bool supported) { supported_ = supported; }

    bool isSupported() const override { return supported_; }
    void create(OutcomeListener listener) override;
    void stopListening() override { listener_ = {}; }
    bool isSignedIn() const override { return signedIn_; }
    void startSignIn() override { ++signInRequests_; }
    void submitScore(const std::string& leaderboardId, std::int32_t score) override;
    void showLeaderboards() override { ++leaderboardViews_; }

    // Ends a sign-in as the service would: signed in and "succeeded", or "failed" and unchanged.
    void finishSignIn(bool succeeded);
    // The player signs out in the service.
    void signOut();
    // The player closes the leaderboard view.
    void dismissLeaderboards();

    int creations() const { return creations_; }
    int signInRequests() const { return signInRequests_; }
    int leaderboardViews() const { return leaderboardViews_; }
    const std::vector<std::pair<std::string, std::int32_t>>& submissions() const { return submissions_; }

private:
    void report(OnlineGamesOutcome outcome) const;

    bool supported_;
    OutcomeListener listener_;
    bool signedIn_ = false;
    int creations_ = 0;
    int signInRequests_ = 0;
    int leaderboardViews_ = 0;
    std::vector<std::pair<std::string, std::int32_t>> submissions_;
};

} // namespace engine
