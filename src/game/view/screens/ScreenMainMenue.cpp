#include "game/view/screens/ScreenMainMenue.h"

#include "game/view/screens/ScreenIdPlate.h"

namespace game {

void ScreenMainMenue::initialize() {
    addChild(std::make_shared<ScreenIdPlate>(screenWidth(), screenHeight(), "ScreenMainMenue", 0x3f7fbf,
                                             PLAY_GAME, "tap to play"));
}

} // namespace game
