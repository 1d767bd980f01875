/*
 * Turns the count of frames on display into a timetable of taps on the side pop-ups, keeping no
 * state of its own.
 */
#include "game/autoplay/HighScoreAutoplay.h"

namespace game {

void HighScoreAutoplay::frame(Autoplayer& player, HighScorePopUp& popUp, LeaderboardPopUp* leaderboards) {
    // With a pause of 45, frame 45 is step 1, frame 90 step 2 and frame 135 step 3; frame 0 is a
    // multiple too, so step 0 is ruled out.
    const std::uint64_t step = player.framesOnScreen() / PAUSE_FRAMES;
    if (player.framesOnScreen() % PAUSE_FRAMES != 0 || step == 0) {
        return;
    }
    if (step == 1 && popUp.shareButton()) {
        player.record("high score: share");
        player.tapOn(*popUp.shareButton());
    } else if (step == 2 && popUp.onlineLaddersButton()) {
        player.record("high score: leaderboards");
        player.tapOn(*popUp.onlineLaddersButton());
    } else if (step >= 3 && leaderboards != nullptr) {
        // From step 3 on, a close tap is repeated every pause while the pop-up stays.
        player.record("leaderboards: close");
        player.tapOn(*leaderboards->closeButton());
    } else if (step >= 3) {
        player.record("high score: close");
        player.tapOn(*popUp.closeButton());
    }
}

void HighScoreAutoplay::reminder(Autoplayer& player, BasePopUp& popUp) {
    if (player.framesOnScreen() < PAUSE_FRAMES || player.framesOnScreen() % PAUSE_FRAMES != 0) {
        return;
    }
    player.record("reminder: close");
    player.tapOn(*popUp.closeButton());
}

} // namespace game
