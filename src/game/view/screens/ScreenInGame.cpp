#include "game/view/screens/ScreenInGame.h"

#include "game/view/screens/ScreenIdPlate.h"

namespace game {

void ScreenInGame::initialize() {
    addChild(std::make_shared<ScreenIdPlate>(screenWidth(), screenHeight(), "ScreenInGame", 0x4f9f5f,
                                             GAME_OVER, "tap to reach the arena"));
}

} // namespace game
