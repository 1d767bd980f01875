#pragma once

#include "game/view/screens/BaseScreen.h"

namespace game {

// The main menu. Until its layout arrives it shows its id; a tap starts a game.
class ScreenMainMenue : public BaseScreen {
public:
    // Raised when the player asks to go on from this screen.
    static constexpr const char* PLAY_GAME = "PlayGame";

protected:
    void initialize() override;
};

} // namespace game
