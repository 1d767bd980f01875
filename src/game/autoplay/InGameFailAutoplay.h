#pragma once

namespace game {

class Autoplayer;
class InGameFailPopUp;

// The autoplayer on the gate run's failure pop-up: once the pop-up has settled it presses "Try again".
struct InGameFailAutoplay {
    // Frames the pop-up stays on display before the button is pressed.
    static constexpr int WAIT_FRAMES = 60;
    static void frame(Autoplayer& player, InGameFailPopUp& popUp);
};

} // namespace game
