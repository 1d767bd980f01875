#pragma once

#include "game/autoplay/Autoplayer.h"
#include "game/view/popup/BasePopUp.h"
#include "game/view/popup/HighScorePopUp.h"
#include "game/view/popup/LeaderboardPopUp.h"

namespace game {

// The side pop-ups. The high score pop-up: once it has slid in, share, then open the leaderboards, then
// close the leaderboards where they opened over it (a computer's own), then close it. The reminders (rating
// quest, community present) are closed with their close button, so that autoplay never opens a web page.
struct HighScoreAutoplay {
    // Frames to wait between steps, as a player who looks at the pop-up would.
    static constexpr std::uint64_t PAUSE_FRAMES = 45;

    static void frame(Autoplayer& player, HighScorePopUp& popUp, LeaderboardPopUp* leaderboards);
    static void reminder(Autoplayer& player, BasePopUp& popUp);
};

} // namespace game
