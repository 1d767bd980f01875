#include "game/autoplay/MainMenuAutoplay.h"

#include "game/ApplicationFacade.h"
#include "game/model/DataProxy.h"

namespace game {

namespace {
// The high score pop-up is opened after every this many games.
constexpr int HIGH_SCORE_EVERY_GAMES = 5;
} // namespace

void MainMenuAutoplay::frame(Autoplayer& player, ScreenMainMenue& screen) {
    if (player.framesOnScreen() < IDLE_FRAMES || !screen.startButton()) {
        return;
    }
    // After a game, a thrifty player first looks in the forge for an upgrade the coins can buy.
    const GameData& data = DataProxy::of(ApplicationFacade::getInstance());
    if (!player.hasShopped() && data.goldAmount() > 0 && screen.forgeButton()) {
        player.setShopped(true);
        player.record("main menu: to the forge");
        player.tapOn(*screen.forgeButton());
        return;
    }
    // Then, with grapes, the laboratory for a potion, the juice or a skin.
    if (!player.hasVisitedLabor() && data.grapesAmount() > 0 && screen.laborButton()) {
        player.setVisitedLabor(true);
        player.record("main menu: to the laboratory");
        player.tapOn(*screen.laborButton());
        return;
    }
    // After every fifth game the records are worth a look.
    if (player.gamesStarted() > 0 && player.gamesStarted() % HIGH_SCORE_EVERY_GAMES == 0 &&
        !player.hasSeenHighScore() && screen.highScoreButton()) {
        player.setSeenHighScore(true);
        player.record("main menu: high score");
        player.tapOn(*screen.highScoreButton());
        return;
    }
    // Pressing Play starts the fade to the gate run, and nothing is pressed while the screen changes.
    player.record("main menu: play");
    player.tapOn(*screen.startButton());
}

} // namespace game
