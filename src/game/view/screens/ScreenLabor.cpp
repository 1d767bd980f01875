#include "game/view/screens/ScreenLabor.h"

#include "game/view/screens/ScreenIdPlate.h"

namespace game {

void ScreenLabor::initialize() {
    addChild(std::make_shared<ScreenIdPlate>(screenWidth(), screenHeight(), "ScreenLabor", 0x6f4f9f,
                                             GO_TO_MAIN_MENUE, "tap for the main menu"));
}

} // namespace game
