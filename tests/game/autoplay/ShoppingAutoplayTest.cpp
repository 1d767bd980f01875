/*
 * Lets the automatic player loose on a saved game with 100 coins and checks, by log lines, upgrade
 * level and remaining gold, that it visits the forge before it starts a game.
 */
#include "game/GameFixture.h"

#include "game/autoplay/Autoplayer.h"

namespace {

using namespace game;

class ShoppingAutoplay : public gametest::GameFixture {};

TEST_F(ShoppingAutoplay, BuysWhatTheCoinsAllowInTheForgeThenPlays) {
    // Written before start(), so that the game comes up with these coins.
    writeSavedGame({{"gold", 100.0}, {"monsterKilled", 1.0}});
    start();
    Autoplayer player(services, 3);
    int frames = 0;
    while (!hub().hasMediator("ScreenInGame") && frames < 3000) {
        step(1, [&] { player.frame(); });
        ++frames;
    }
    ASSERT_TRUE(hub().hasMediator("ScreenInGame")) << "never went on to play";
    EXPECT_TRUE(log.contains("autoplay main menu: to the forge"));
    EXPECT_TRUE(log.contains("autoplay forge: upgrade Base Damage"));
    EXPECT_TRUE(log.contains("autoplay forge: home"));
    EXPECT_GE(gameData().shurikenData().damage_lvl(), 1);
    EXPECT_LT(gameData().goldAmount(), 100);
    // Back from the forge it does not go shopping again before the next game.
    EXPECT_TRUE(log.contains("autoplay main menu: play"));
}

} // namespace
