#pragma once

#include "game/GameFixture.h"
#include "game/effects/EffectsFixture.h"

#include "art/ArtClasses.h"
#include "engine/display/Stage.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/mediators/PopUpMediator.h"
#include "game/mediators/ScreenMediatorArena.h"
#include "game/view/components/arena/ShurikenArenaComponent.h"
#include "game/view/events/ShurikenHitEvent.h"
#include "game/view/popup/ArenaFinishedPopUp.h"
#include "game/view/popup/ArenaTutorialPopUp.h"
#include "game/view/screens/BaseScreenConfig.h"
#include "game/view/screens/GameScreensConfig.h"
#include "game/view/screens/ScreenArena.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

// The real game started and at the main menu. From then on the game's chance comes from `chance`, so a test
// can choose the rolls of a throw or a hit; the arena's notifications are recorded in order.
class ArenaFixture : public GameFixture {
protected:
    void SetUp() override {
        spy = spyOn({game::ApplicationFacade::UPDATE_RESOURCES_HEADER, game::ApplicationFacade::SHOW_POP_UP,
                     game::ApplicationFacade::SAVE_HIGHSCORE,
                     game::ApplicationFacade::UPDATE_ONLINE_LEADER_BOARD_SCORE,
                     game::ApplicationFacade::SAVE_ACTUAL_MONSTER_ID,
                     game::ApplicationFacade::TRACK_LEVEL_UP_EVENT, game::ApplicationFacade::ADD_COINS_AMOUNT,
                     game::ApplicationFacade::ADD_GRAPES_AMOUNT, game::ApplicationFacade::SAVE_ALL,
                     game::ApplicationFacade::CHECK_VIDEO_AD_AVAILABLE_STATUS,
                     game::ApplicationFacade::START_ARENA, game::ApplicationFacade::SHOW_SCREEN},
                    "ArenaSpy");
        spy->onNotification = [](const engine::Notification& n) {
            if (n.getName() == game::ApplicationFacade::ADD_COINS_AMOUNT ||
                n.getName() == game::ApplicationFacade::ADD_GRAPES_AMOUNT) {
                // 1 in normal play; more only for an item of a loot too big for single items.
                EXPECT_GE(n.bodyAs<std::int32_t>(), 1);
            }
        };
        start();
        stepUntil([&] { return hub().hasMediator("ScreenMainMenue"); }, 100);
        ASSERT_TRUE(hub().hasMediator("ScreenMainMenue"));
        chanceServices.stores = services.stores;
        chanceServices.urlOpener = services.urlOpener;
        hub().setServices(&chanceServices);
    }
    void TearDown() override { hub().setServices(&services); }

    game::PopUpMediator& presenter() {
        return *std::dynamic_pointer_cast<game::PopUpMediator>(
            hub().retrieveMediator(game::PopUpMediator::NAME));
    }
    game::ScreenMediatorArena& mediator() {
        return *std::dynamic_pointer_cast<game::ScreenMediatorArena>(hub().retrieveMediator("ScreenArena"));
    }
    template <class PopUp> std::shared_ptr<PopUp> popUp() {
        return std::dynamic_pointer_cast<PopUp>(presenter().activePopUp());
    }

    // Takes the game into the arena as the gate run does, with this much karma after `fightsPlayed` finished
    // fights, and stops in the frame in which the arena's controller registers.
    void enterArena(std::int32_t karma, std::int32_t fightsPlayed) {
        gameData().setCollectedKarma(karma);
        gameData().statisticData().setArenasPlayAmount(fightsPlayed);
        step(1, [&] {
            hub().sendNotification(game::ApplicationFacade::SHOW_SCREEN,
                                   game::GameScreensConfig::getInstance().arenaScreenConfig());
        });
        stepUntil([&] { return hub().hasMediator("ScreenArena"); }, 100);
        ASSERT_TRUE(hub().hasMediator("ScreenArena"));
        screen = std::dynamic_pointer_cast<game::ScreenArena>(core()->navigator()->activeScreen());
        ASSERT_TRUE(screen);
    }

    // The screen's requests, raised by hand with the rolls they are to use; each checks that exactly these
    // rolls were taken.
    void askForShuriken(double accuracyRoll, double laneRoll = 0.5) {
        chance.script({accuracyRoll, laneRoll});
        screen->dispatchEventWith(game::ScreenArena::ASKING_FOR_SHURIKEN_DATA);
        EXPECT_EQ(chance.scriptedLeft(), 0u);
    }
    void askForShurikenWithoutKarma() {
        screen->dispatchEventWith(game::ScreenArena::ASKING_FOR_SHURIKEN_DATA);
    }
    // A hit; the rolls in the order the rules take them: damage (only above damage level 0 without the red
    // potion), critical, the label's two, poison, freeze (only while not frozen), loot, and for each loot
    // item its kind (not in the first fight) and its two speeds.
    void hit(const std::vector<double>& rolls) {
        chance.script(rolls);
        game::ShurikenHitEvent event(
            std::make_shared<game::ShurikenArenaComponent>(game::art::ShurikenModel_1));
        screen->dispatchEvent(event);
        EXPECT_EQ(chance.scriptedLeft(), 0u);
    }
    void askForPoison() { screen->dispatchEventWith(game::ScreenArena::ASKING_FOR_POISON_TRIGGER); }
    void askForLoot() { screen->dispatchEventWith(game::ScreenArena::ASKING_FOR_LOOT_TRIGGER); }

    // The texts of the damage labels on display, oldest first.
    std::vector<std::string> labelTexts() const {
        std::vector<std::string> texts;
        for (const auto& label : screen->labels()) {
            texts.push_back(label->textLabel()->text());
        }
        return texts;
    }
    int count(const std::string& notification) const { return spy->count(notification); }

    TestRandom chance;
    engine::Services chanceServices{log, frames, wallClock, timers, chance, tweens, display};
    std::shared_ptr<SpyMediator> spy;
    std::shared_ptr<game::ScreenArena> screen;
};

} // namespace gametest
