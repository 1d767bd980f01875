#include "game/view/screens/ScreenForge.h"

#include "game/view/screens/ScreenIdPlate.h"

namespace game {

void ScreenForge::initialize() {
    addChild(std::make_shared<ScreenIdPlate>(screenWidth(), screenHeight(), "ScreenForge", 0x8f6f2f,
                                             GO_TO_LABOR, "tap for the laboratory"));
}

} // namespace game
