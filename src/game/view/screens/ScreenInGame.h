#pragma once

#include "game/view/screens/BaseScreen.h"

namespace game {

// The gate run. Until its layout arrives it shows its id; a tap ends the run.
class ScreenInGame : public BaseScreen {
public:
    // Raised when the player asks to go on from this screen.
    static constexpr const char* GAME_OVER = "GameOver";

protected:
    void initialize() override;
};

} // namespace game
