#pragma once

#include "game/view/screens/BaseScreen.h"

namespace game {

// The arena. Until its layout arrives it shows its id; a tap ends the fight.
class ScreenArena : public BaseScreen {
public:
    // Raised when the player asks to go on from this screen.
    static constexpr const char* FIGHT_OVER = "FightOver";

protected:
    void initialize() override;
};

} // namespace game
