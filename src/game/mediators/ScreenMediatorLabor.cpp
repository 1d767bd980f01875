#include "game/mediators/ScreenMediatorLabor.h"

#include "game/ApplicationFacade.h"
#include "game/view/screens/GameScreensConfig.h"

namespace game {

void ScreenMediatorLabor::onRegister() {
    listenToView(ScreenLabor::GO_TO_MAIN_MENUE, [this](engine::Event&) {
        sendNotification(ApplicationFacade::SHOW_SCREEN,
                         GameScreensConfig::getInstance().mainMenueScreenConfig());
    });
}

} // namespace game
