#include "game/mediators/ScreenMediatorArena.h"

#include "game/ApplicationFacade.h"
#include "game/view/screens/GameScreensConfig.h"

namespace game {

void ScreenMediatorArena::onRegister() {
    listenToView(ScreenArena::FIGHT_OVER, [this](engine::Event&) {
        sendNotification(ApplicationFacade::SHOW_SCREEN,
                         GameScreensConfig::getInstance().forgeScreenConfig());
    });
}

} // namespace game
