#include "game/mediators/ScreenMediatorMainMenue.h"

#include "game/ApplicationFacade.h"
#include "game/view/screens/GameScreensConfig.h"

namespace game {

void ScreenMediatorMainMenue::onRegister() {
    listenToView(ScreenMainMenue::PLAY_GAME,
                 [this](engine::Event&) { sendNotification(ApplicationFacade::START_GAME); });
}

} // namespace game
