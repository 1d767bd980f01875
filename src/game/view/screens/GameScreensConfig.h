#pragma once

#include "game/view/screens/BaseScreenConfig.h"

#include <memory>

namespace game {

// The five screens of the game. One instance, through getInstance(); each configuration is made on first
// request and is the same object afterwards.
class GameScreensConfig {
public:
    static GameScreensConfig& getInstance();
    // Fails with "Error: Use GameScreensConfig.getInstance()" unless called by getInstance().
    GameScreensConfig();

    ScreenConfigPtr mainMenueScreenConfig();
    ScreenConfigPtr inGameScreenConfig();
    ScreenConfigPtr forgeScreenConfig();
    ScreenConfigPtr laborScreenConfig();
    ScreenConfigPtr arenaScreenConfig();

private:
    ScreenConfigPtr mainMenue_, inGame_, forge_, labor_, arena_;
};

} // namespace game
