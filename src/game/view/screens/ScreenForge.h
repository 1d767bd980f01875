#pragma once

#include "game/view/screens/BaseScreen.h"

namespace game {

// The forge. Until its layout arrives it shows its id; a tap goes to the laboratory.
class ScreenForge : public BaseScreen {
public:
    // Raised when the player asks to go on from this screen.
    static constexpr const char* GO_TO_LABOR = "GoToLabor";

protected:
    void initialize() override;
};

} // namespace game
