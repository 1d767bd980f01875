#pragma once

#include "engine/platform/OnlineGamesService.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {
class KeyValueStore;
}

namespace game {

// The games service of a device without an online one (a computer): the scores the game submits are kept
// on two boards in the saved game, the best BOARD_SIZE of each with their dates, and the leaderboard view is
// the game's own leaderboard pop-up. The player counts as signed in as soon as the service is created.
//
// A board gets an entry for every submitted score except one that repeats the board's newest entry: the
// game sends both records whenever either changes and again at every look at the leaderboards, and a score
// sent again is no new score.
class LocalGamesService : public engine::OnlineGamesService {
public:
    static constexpr std::size_t BOARD_SIZE = 10;

    bool isSupported() const override { return true; }
    void create(OutcomeListener listener) override;
    void stopListening() override { listener_ = nullptr; }
    bool isSignedIn() const override { return created_; }
    // Signing in to a board on this device always works at once.
    void startSignIn() override;
    // Enters the score on the board of that id and saves it at once; a repeat of the newest entry is left
    // out.
    void submitScore(const std::string& leaderboardId, std::int32_t score) override;
    // Opens the leaderboard pop-up over what is on screen; its closing is reported as the view dismissed.
    void showLeaderboards() override;

private:
    // The saved game's store, or none before the saved game is open.
    static engine::KeyValueStore* store();
    void report(engine::OnlineGamesOutcome outcome);

    OutcomeListener listener_;
    bool created_ = false;
};

} // namespace game
