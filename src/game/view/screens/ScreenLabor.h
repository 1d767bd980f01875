#pragma once

#include "game/view/screens/BaseScreen.h"

namespace game {

// The laboratory. Until its layout arrives it shows its id; a tap goes back to the main menu.
class ScreenLabor : public BaseScreen {
public:
    // Raised when the player asks to go on from this screen.
    static constexpr const char* GO_TO_MAIN_MENUE = "GoToMainMenue";

protected:
    void initialize() override;
};

} // namespace game
