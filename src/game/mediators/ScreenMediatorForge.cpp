#include "game/mediators/ScreenMediatorForge.h"

#include "game/ApplicationFacade.h"
#include "game/view/screens/GameScreensConfig.h"

namespace game {

void ScreenMediatorForge::onRegister() {
    listenToView(ScreenForge::GO_TO_LABOR, [this](engine::Event&) {
        sendNotification(ApplicationFacade::SHOW_SCREEN,
                         GameScreensConfig::getInstance().laborScreenConfig());
    });
}

} // namespace game
