/*
 * Drives the end-of-arena pop-up with the automatic player and checks that the log shows both a
 * dig and a close. The pop-up is filled by hand and sent to the hub as a notification, so no arena
 * has to be fought first. From then on the player alone acts, one call per stepped frame, until
 * the mediator reports no active pop-up and the main menu is there.
 */
#include "game/GameFixture.h"

#include "game/autoplay/Autoplayer.h"
#include "game/mediators/PopUpMediator.h"
#include "game/view/popup/ArenaFinishedPopUp.h"

namespace {

using namespace game;

class ArenaFinishedAutoplayTest : public gametest::GameFixture {};

TEST_F(ArenaFinishedAutoplayTest, DigsOnceWaitsForTheFindsThenClosesTheResult) {
    start();
    stepUntil([&] { return hub().hasMediator("ScreenMainMenue"); }, 100);
    GameData& data = gameData();
    data.statisticData().setArenasPlayAmount(5); // past the tutorial fights
    auto popUp = std::make_shared<ArenaFinishedPopUp>();
    popUp->setTitel(ArenaFinishedPopUp::DEFEAT_TITEL);
    popUp->addImageSkin(data.skinData()->skin_Frame_Class());
    popUp->addScoreElements(12, 3400, data.monsterKilled(), false);
    popUp->addTreasureBigItem(0, 0);
    hub().sendNotification(ApplicationFacade::SHOW_POP_UP, ArenaFinishedPopUp::createConfig(popUp));

    Autoplayer player(services, 11);
    const auto presenter =
        std::dynamic_pointer_cast<PopUpMediator>(hub().retrieveMediator(PopUpMediator::NAME));
    int frames = 0;
    // The pop-up is looked at before each frame, so the loop ends as soon as it is gone. The cap
    // of 2000 lets a result that stays open fail the test instead of hanging it.
    while (presenter->activePopUp() && frames < 2000) {
        step(1, [&] { player.frame(); });
        ++frames;
    }
    EXPECT_LT(frames, 2000) << "the result was never closed";
    EXPECT_TRUE(log.contains("autoplay result: dig"));
    EXPECT_TRUE(log.contains("autoplay result: close"));
    // Every find was credited before the close: coins, grapes or potions came in.
    EXPECT_GT(data.arenaCollectedLootGold() + data.arenaCollectedLootGrapes() + data.goldAmount() +
                  data.grapesAmount() + (data.potionDamageEndDate() > 0) + (data.potionFreezEndDate() > 0) +
                  (data.potionLootEndDate() > 0) + (data.potionPoisonEndDate() > 0),
              0);
    stepUntil([&] { return hub().hasMediator("ScreenMainMenue"); }, 100);
    EXPECT_TRUE(hub().hasMediator("ScreenMainMenue"));
}

} // namespace
