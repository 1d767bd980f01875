#include "game/mediators/ScreenMediatorInGame.h"

#include "game/ApplicationFacade.h"
#include "game/view/screens/GameScreensConfig.h"

namespace game {

void ScreenMediatorInGame::onRegister() {
    listenToView(ScreenInGame::GAME_OVER, [this](engine::Event&) {
        sendNotification(ApplicationFacade::SHOW_SCREEN,
                         GameScreensConfig::getInstance().arenaScreenConfig());
    });
}

} // namespace game
