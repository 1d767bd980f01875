#include "game/view/screens/GameScreensConfig.h"

#include "game/mediators/ScreenMediatorArena.h"
#include "game/mediators/ScreenMediatorForge.h"
#include "game/mediators/ScreenMediatorInGame.h"
#include "game/mediators/ScreenMediatorLabor.h"
#include "game/mediators/ScreenMediatorMainMenue.h"
#include "game/view/screens/ScreenArena.h"
#include "game/view/screens/ScreenForge.h"
#include "game/view/screens/ScreenInGame.h"
#include "game/view/screens/ScreenLabor.h"
#include "game/view/screens/ScreenMainMenue.h"

#include <stdexcept>

namespace game {

namespace {

bool constructing = false;

// Each configuration is made on first demand and the same one is handed out afterwards.
template <class Screen, class ScreenMediator>
const ScreenConfigPtr& madeOnce(ScreenConfigPtr& slot, const char* screenId) {
    if (!slot) {
        slot = BaseScreenConfig::of<Screen, ScreenMediator>(screenId);
    }
    return slot;
}

} // namespace

GameScreensConfig& GameScreensConfig::getInstance() {
    // The static's initializer runs once, on the first call. The flag must be raised before
    // `config` is constructed, or the constructor throws, and lowered afterwards so that later
    // constructions fail.
    static GameScreensConfig* instance = [] {
        constructing = true;
        static GameScreensConfig config;
        constructing = false;
        return &config;
    }();
    return *instance;
}

GameScreensConfig::GameScreensConfig() {
    if (!constructing) {
        throw std::logic_error("Error: Use GameScreensConfig.getInstance()");
    }
}

ScreenConfigPtr GameScreensConfig::mainMenueScreenConfig() {
    return madeOnce<ScreenMainMenue, ScreenMediatorMainMenue>(mainMenue_, "ScreenMainMenue");
}

ScreenConfigPtr GameScreensConfig::inGameScreenConfig() {
    return madeOnce<ScreenInGame, ScreenMediatorInGame>(inGame_, "ScreenInGame");
}

ScreenConfigPtr GameScreensConfig::forgeScreenConfig() {
    return madeOnce<ScreenForge, ScreenMediatorForge>(forge_, "ScreenForge");
}

ScreenConfigPtr GameScreensConfig::laborScreenConfig() {
    return madeOnce<ScreenLabor, ScreenMediatorLabor>(labor_, "ScreenLabor");
}

ScreenConfigPtr GameScreensConfig::arenaScreenConfig() {
    return madeOnce<ScreenArena, ScreenMediatorArena>(arena_, "ScreenArena");
}

} // namespace game
