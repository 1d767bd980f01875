#include "game/view/screens/ScreenArena.h"

#include "game/view/screens/ScreenIdPlate.h"

namespace game {

void ScreenArena::initialize() {
    addChild(std::make_shared<ScreenIdPlate>(screenWidth(), screenHeight(), "ScreenArena", 0xaf4f3f,
                                             FIGHT_OVER, "tap to visit the forge"));
}

} // namespace game
