/*
 * Hands out one shared configuration per screen, each built on first request and then kept. Asking
 * for a configuration builds no screen or mediator; it only stores the factories that do so when
 * called.
 */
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
// True only while getInstance() runs the constructor, which is public and uses this flag to turn
// away other callers.
bool constructing = false;
}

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

// The id given here also becomes the mediator's name. The other four getters work the same way,
// each with its own member.
ScreenConfigPtr GameScreensConfig::mainMenueScreenConfig() {
    if (!mainMenue_) {
        mainMenue_ = BaseScreenConfig::of<ScreenMainMenue, ScreenMediatorMainMenue>("ScreenMainMenue");
    }
    return mainMenue_;
}

ScreenConfigPtr GameScreensConfig::inGameScreenConfig() {
    if (!inGame_) {
        inGame_ = BaseScreenConfig::of<ScreenInGame, ScreenMediatorInGame>("ScreenInGame");
    }
    return inGame_;
}

ScreenConfigPtr GameScreensConfig::forgeScreenConfig() {
    if (!forge_) {
        forge_ = BaseScreenConfig::of<ScreenForge, ScreenMediatorForge>("ScreenForge");
    }
    return forge_;
}

ScreenConfigPtr GameScreensConfig::laborScreenConfig() {
    if (!labor_) {
        labor_ = BaseScreenConfig::of<ScreenLabor, ScreenMediatorLabor>("ScreenLabor");
    }
    return labor_;
}

ScreenConfigPtr GameScreensConfig::arenaScreenConfig() {
    if (!arena_) {
        arena_ = BaseScreenConfig::of<ScreenArena, ScreenMediatorArena>("ScreenArena");
    }
    return arena_;
}

} // namespace game
