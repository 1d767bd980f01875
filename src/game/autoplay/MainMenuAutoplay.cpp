#include "game/autoplay/MainMenuAutoplay.h"

#include "game/ApplicationFacade.h"
#include "game/model/DataProxy.h"

namespace game {

void MainMenuAutoplay::frame(Autoplayer& player, ScreenMainMenue& screen) {
    if (player.framesOnScreen() < IDLE_FRAMES || !screen.startButton()) {
        return;
    }
    // After a game, a thrifty player first looks in the forge for an upgrade the coins can buy.
    const GameData& data =
        ApplicationFacade::getInstance().retrieveProxyAs<DataProxy>(DataProxy::NAME)->gameData();
    if (!player.hasShopped() && data.goldAmount() > 0 && screen.forgeButton()) {
        player.setShopped(true);
        player.record("main menu: to the forge");
        player.tapOn(*screen.forgeButton());
        return;
    }
    // Pressing Play starts the fade to the gate run, and nothing is pressed while the screen changes.
    player.record("main menu: play");
    player.tapOn(*screen.startButton());
}

} // namespace game
