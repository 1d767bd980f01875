#include "game/GameFixture.h"
#include "game/effects/EffectsFixture.h"

#include "art/ArtClasses.h"
#include "engine/display/Stage.h"
#include "engine/platform/RecordingAudioPlayer.h"
#include "game/SoundManager.h"
#include "game/mediators/PopUpMediator.h"
#include "game/mediators/popups/PopUpMediatorArenaFinished.h"
#include "game/model/LootUtil.h"
#include "game/view/components/effects/MagicAppearEffectComponent.h"
#include "game/view/popup/ArenaFinishedPopUp.h"
#include "game/view/popup/treasure/DigBar.h"
#include "game/view/screens/BaseScreenConfig.h"
#include "game/view/screens/GameScreensConfig.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using namespace game;
using ::testing::ElementsAre;

namespace {

// The real game at the main menu, with the result pop-up opened the way the arena opens it. The game's
// chance comes from `chance` and its sounds go to a recording player; the digging notifications are
// recorded with the frame they arrived in.
class ArenaFinished : public gametest::GameFixture {
protected:
    // The order matters. The recording player goes in before start(), so the game is built with
    // it. The scripted chance replaces the normal services only once the main menu is up, so rolls
    // made during start-up do not come from it.
    void SetUp() override {
        services.audio = &audio;
        spy = spyOn({ApplicationFacade::TRACK_DIGGING_EVENT, ApplicationFacade::ADD_COINS_AMOUNT,
                     ApplicationFacade::ADD_GRAPES_AMOUNT, ApplicationFacade::APPLAY_RED_POTION,
                     ApplicationFacade::APPLAY_GOLD_POTION, ApplicationFacade::APPLAY_BLUE_POTION,
                     ApplicationFacade::APPLAY_GREEN_POTION, ApplicationFacade::SHOW_SCREEN},
                    "DigSpy");
        // The type of the body depends on the name, so each branch reads it as that notification's
        // own type. Potion notifications match no branch and are merely counted by the spy.
        spy->onNotification = [this](const engine::Notification& n) {
            if (n.getName() == ApplicationFacade::TRACK_DIGGING_EVENT) {
                tracked.push_back(n.bodyAs<std::string>());
                // Pushed together with the text, so that both lists share one index.
                trackedFrames.push_back(frames.frame());
            } else if (n.getName() == ApplicationFacade::SHOW_SCREEN) {
                shownScreens.push_back(n.bodyAs<ScreenConfigPtr>()->screenId());
            } else if (n.getName().starts_with("ADD_")) {
                // A find adds one coin or one grape at a time, never a larger amount.
                EXPECT_EQ(n.bodyAs<std::int32_t>(), 1);
            }
        };
        start();
        stepUntil([&] { return hub().hasMediator("ScreenMainMenue"); }, 100);
        // stepUntil has a limit of 100, so the condition is asserted again in case the menu never
        // came.
        ASSERT_TRUE(hub().hasMediator("ScreenMainMenue"));
        // These three are not among the constructor arguments of chanceServices and have to be
        // carried over by hand.
        chanceServices.stores = services.stores;
        chanceServices.urlOpener = services.urlOpener;
        chanceServices.audio = services.audio;
        hub().setServices(&chanceServices);
    }
    // Gives the hub the fixture's own services back, because chanceServices is a member of this
    // class and is destroyed before the base class.
    void TearDown() override { hub().setServices(&services); }
    ~ArenaFinished() override {
        // The game is released here, while the audio player and the chance members still exist; in
        // the base class's destructor they would already be gone.
        root.reset();
        SoundManager::resetInstance(); // it must not keep the recording player of this test
    }

    // The defaults describe an ordinary defeat after several arenas. Having played exactly one
    // arena turns the result into the tutorial. Tests override fields by name, which the language
    // requires in declaration order.
    struct Fight {
        std::int32_t arenasPlayed = 5; // counted already, as the arena does before the result
        bool levelUp = false;
        std::int32_t distance = 7;
        std::int32_t damage = 12500;
        std::int32_t level = 3;
        std::int32_t coins = 4;
        std::int32_t grapes = 1;
    };

    // Builds and shows the result pop-up in the arena's order, then lets it slide in unless told not to.
    std::shared_ptr<ArenaFinishedPopUp> open(const Fight& fight, bool waitForSlide = true) {
        GameData& data = gameData();
        data.statisticData().setArenasPlayAmount(fight.arenasPlayed);
        data.setArenaCollectedLootGold(fight.coins);
        data.setArenaCollectedLootGrapes(fight.grapes);
        auto popUp = std::make_shared<ArenaFinishedPopUp>();
        popUp->setTitel(fight.levelUp ? ArenaFinishedPopUp::LEVEL_UP_TITEL
                                      : ArenaFinishedPopUp::DEFEAT_TITEL);
        popUp->addImageSkin(data.skinData()->skin_Frame_Class());
        popUp->addScoreElements(fight.distance, fight.damage, fight.level, fight.levelUp);
        popUp->addTreasureBigItem(data.arenaCollectedLootGold(), data.arenaCollectedLootGrapes());
        hub().sendNotification(ApplicationFacade::SHOW_POP_UP, ArenaFinishedPopUp::createConfig(popUp));
        if (waitForSlide) {
            step(45);
        }
        return popUp;
    }
    PopUpMediatorArenaFinished& mediator() {
        return *std::dynamic_pointer_cast<PopUpMediatorArenaFinished>(
            hub().retrieveMediator(ArenaFinishedPopUp::POP_UP_ID));
    }
    // Taps the dig button with the roll for the number of finds ready (none in the tutorial, which draws
    // no number); returns the tap's frame.
    std::uint64_t dig(ArenaFinishedPopUp& popUp, std::optional<double> amountRoll) {
        if (amountRoll) {
            chance.script({*amountRoll});
        }
        press(*popUp.digButton());
        EXPECT_EQ(chance.scriptedLeft(), 0u);
        return frames.frame();
    }
    // Runs until the next find is due and makes it with these rolls.
    void digNext(ArenaFinishedPopUp& popUp, const std::vector<double>& rolls) {
        stepUntil([&] { return popUp.digFrameCounter() == ArenaFinishedPopUp::DIG_CYCLE_FRAMES - 1; }, 100);
        const std::size_t findsBefore = finds().size();
        chance.script(rolls);
        step();
        ASSERT_EQ(chance.scriptedLeft(), 0u);
        ASSERT_EQ(finds().size(), findsBefore + 1);
    }
    std::vector<std::string> finds() const {
        std::vector<std::string> found;
        for (const std::string& t : tracked) {
            if (t.starts_with(PopUpMediatorArenaFinished::ITEM_DIGGED_PREFIX)) {
                found.push_back(t.substr(std::string(PopUpMediatorArenaFinished::ITEM_DIGGED_PREFIX).size()));
            }
        }
        return found;
    }
    std::vector<std::uint64_t> findFrames() const {
        std::vector<std::uint64_t> found;
        for (std::size_t i = 0; i < tracked.size(); ++i) {
            if (tracked[i].starts_with(PopUpMediatorArenaFinished::ITEM_DIGGED_PREFIX)) {
                found.push_back(trackedFrames[i]);
            }
        }
        return found;
    }
    int playbacksOf(const std::string& file) const {
        int n = 0;
        for (const auto& p : audio.playbacks()) {
            n += p.path.ends_with(file) ? 1 : 0;
        }
        return n;
    }
    void closeWithButton(ArenaFinishedPopUp& popUp) { press(*popUp.closeButton()); }
    bool isOpen() { return hub().hasMediator(ArenaFinishedPopUp::POP_UP_ID); }
    static bool hasGlitterAt(const engine::DisplayObjectContainer& parent,
                             const engine::DisplayObject& over) {
        for (const auto& child : parent.children()) {
            if (dynamic_cast<const MagicAppearEffectComponent*>(child.get()) != nullptr &&
                child->x() == over.x() && child->y() == over.y() &&
                static_cast<const MagicAppearEffectComponent&>(*child).columns() == int(over.width() / 5)) {
                return true;
            }
        }
        return false;
    }

    engine::RecordingAudioPlayer audio;
    gametest::TestRandom chance;
    // The fixture's own parts with `chance` in the place of the normal random source.
    engine::Services chanceServices{log, frames, wallClock, timers, chance, tweens, display};
    std::shared_ptr<gametest::SpyMediator> spy;
    std::vector<std::string> tracked;
    std::vector<std::uint64_t> trackedFrames;
    std::vector<std::string> shownScreens;
};

TEST_F(ArenaFinished, ALevelUpFillsTheLevelBadgeInWhenTheSlideInEnds) {
    // Opened without waiting, so the state before and during the slide-in can be seen.
    const auto popUp = open({.levelUp = true}, false);
    EXPECT_EQ(playbacksOf("Level_UP_SFX.mp3"), 1); // while it was built
    EXPECT_EQ(popUp->titelLabel()->text(), "Level Up!");
    EXPECT_EQ(popUp->distanceItem()->label()->text(), "7");
    // 12500 is shown in thousands and rounded up from 12.5.
    EXPECT_EQ(popUp->damageItem()->label()->text(), "13k");
    EXPECT_EQ(popUp->treasure()->coinsRow()->label()->text(), "x 4");
    EXPECT_EQ(popUp->treasure()->grapesRow()->label()->text(), "x 1");
    step(40);
    EXPECT_EQ(popUp->levelItem()->label()->text(), ""); // still sliding in
    EXPECT_FALSE(hasGlitterAt(*popUp->portrait(), *popUp->levelItem()));
    step(5);
    EXPECT_EQ(popUp->levelItem()->label()->text(), "Lvl 3");
    EXPECT_TRUE(hasGlitterAt(*popUp->portrait(), *popUp->levelItem()));
    // After 60 more frames the glitter has gone, and the count below shows that filling in the
    // badge did not play the sound again.
    step(60);
    EXPECT_FALSE(hasGlitterAt(*popUp->portrait(), *popUp->levelItem())); // the glitter is over
    EXPECT_EQ(playbacksOf("Level_UP_SFX.mp3"), 1);
}

TEST_F(ArenaFinished, ADefeatShowsTheUnchangedLevelAtOnceWithoutSoundOrGlitter) {
    const auto popUp = open({.levelUp = false, .level = 2}, false);
    EXPECT_EQ(popUp->titelLabel()->text(), "Defeat...");
    // Checked before any step: without a level-up the text is there from the start.
    EXPECT_EQ(popUp->levelItem()->label()->text(), "Lvl 2");
    step(45);
    EXPECT_EQ(popUp->levelItem()->label()->text(), "Lvl 2");
    EXPECT_FALSE(hasGlitterAt(*popUp->portrait(), *popUp->levelItem()));
    EXPECT_EQ(playbacksOf("Level_UP_SFX.mp3"), 0);
}

TEST_F(ArenaFinished, ClosingBeforeDiggingGoesToTheMainMenuWithNothingDug) {
    const auto popUp = open({});
    EXPECT_TRUE(popUp->closeButton()->visible());
    EXPECT_EQ(popUp->shovelLabel()->text(), "(Free)");
    // Five arenas have been played by default, so no tutorial arrow is shown.
    EXPECT_EQ(popUp->shovelTutorialArrow(), nullptr);
    closeWithButton(*popUp);
    EXPECT_FALSE(isOpen());
    EXPECT_THAT(shownScreens,
                ElementsAre(GameScreensConfig::getInstance().mainMenueScreenConfig()->screenId()));
    // Not even the start of digging may have been reported.
    EXPECT_TRUE(tracked.empty());
    EXPECT_EQ(spy->count(ApplicationFacade::ADD_COINS_AMOUNT) +
                  spy->count(ApplicationFacade::ADD_GRAPES_AMOUNT),
              0);
}

TEST_F(ArenaFinished, TheFirstResultDigsGrapesAndOffersNoWayOutBeforeTheFind) {
    // One arena played makes this the tutorial. Starting with no grapes lets the single find show
    // up as "x 1".
    const auto popUp = open({.arenasPlayed = 1, .grapes = 0});
    ASSERT_TRUE(mediator().isTutorialScenario());
    EXPECT_FALSE(popUp->closeButton()->visible());
    const auto& arrow = popUp->shovelTutorialArrow();
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->parent(), popUp.get());
    EXPECT_DOUBLE_EQ(arrow->rotation(), -std::numbers::pi / 2); // pointing up at the dig button
    // Bounds are taken relative to the pop-up because the arrow is its child and its x and y are
    // in the same coordinates.
    const engine::Rectangle button = popUp->digButton()->getBounds(popUp.get());
    EXPECT_DOUBLE_EQ(arrow->x(), button.x + button.width / 2);
    const engine::Rectangle price = popUp->shovelLabel()->getBounds(popUp.get());
    EXPECT_GT(arrow->y(), button.y + button.height);
    EXPECT_GE(arrow->getBounds(popUp.get()).top(), price.bottom()); // the arrow never hides the price

    closeWithButton(*popUp); // where the close button would be: nothing happens
    ASSERT_TRUE(isOpen());
    // No roll is given because the tutorial fixes the number at one find.
    dig(*popUp, std::nullopt);
    // The button, the price and the arrow are taken off the display, not just hidden, which is why
    // their parent is null.
    EXPECT_EQ(popUp->digButton()->parent(), nullptr);
    EXPECT_EQ(popUp->shovelLabel()->parent(), nullptr);
    EXPECT_EQ(arrow->parent(), nullptr);
    ASSERT_EQ(popUp->digBar()->items().size(), 1u);
    // The roll is still consumed, but its result is replaced: 0.5 lies in the coin range and
    // grapes come out.
    digNext(*popUp, {0.5}); // a coin roll
    EXPECT_THAT(finds(), ElementsAre(LootUtil::SHOVEL_LOOT_GRAPES));
    EXPECT_EQ(spy->count(ApplicationFacade::ADD_GRAPES_AMOUNT), 1);
    EXPECT_EQ(spy->count(ApplicationFacade::ADD_COINS_AMOUNT), 0);
    EXPECT_EQ(gameData().arenaCollectedLootGrapes(), 1);
    EXPECT_EQ(popUp->treasure()->grapesRow()->label()->text(), "x 1");

    EXPECT_FALSE(popUp->isDigging());
    EXPECT_TRUE(popUp->closeButton()->visible());
    // Only the tutorial points at the close button afterwards; an ordinary result leaves this
    // arrow null.
    const auto& closeArrow = popUp->closeButtonTutorialArrow();
    ASSERT_TRUE(closeArrow);
    EXPECT_EQ(closeArrow->parent(), popUp.get());
    EXPECT_DOUBLE_EQ(closeArrow->rotation(), std::numbers::pi / 4);
    EXPECT_TRUE(popUp->closeButton()->getBounds(popUp.get()).contains(closeArrow->x(), closeArrow->y()));
    EXPECT_THAT(tracked, ElementsAre("Digging_Started_1", "Item_Digged_SHOVEL_LOOT_GRAPES"));

    closeWithButton(*popUp);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(shownScreens.size(), 1u);
}

TEST_F(ArenaFinished, ASingleFindIsNeverACoin) {
    struct Case {
        std::vector<double> rolls;
        std::string_view find;
        const char* notification;
    };
    const std::vector<Case> cases = {
        {{0.5}, LootUtil::SHOVEL_LOOT_GRAPES, ApplicationFacade::ADD_GRAPES_AMOUNT},  // a coin, turned
        {{0.15}, LootUtil::SHOVEL_LOOT_GRAPES, ApplicationFacade::ADD_GRAPES_AMOUNT}, // grapes anyway
        {{0.05, 0.1}, LootUtil::SHOVEL_LOOT_GREEN_POTION, ApplicationFacade::APPLAY_GREEN_POTION},
        {{0.05, 0.9}, LootUtil::SHOVEL_LOOT_RED_POTION, ApplicationFacade::APPLAY_RED_POTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.find));
        // The pop-up is opened anew for each case, so what the previous case recorded has to go
        // first.
        tracked.clear();
        spy->received.clear();
        const auto popUp = open({.coins = 2, .grapes = 3});
        ASSERT_FALSE(mediator().isTutorialScenario());
        // The lowest roll gives the smallest number of finds, one, just as 0.99 gives six in the
        // next test.
        dig(*popUp, 0.0); // one find
        ASSERT_EQ(mediator().digItemsLootAmount(), 1);
        digNext(*popUp, c.rolls);
        EXPECT_THAT(finds(), ElementsAre(c.find));
        EXPECT_EQ(spy->count(c.notification), 1);
        EXPECT_EQ(spy->count(ApplicationFacade::ADD_COINS_AMOUNT), 0);
        const bool grapes = c.find == LootUtil::SHOVEL_LOOT_GRAPES;
        // Only grapes change the treasure row, from 3 to 4; a potion leaves both rows alone.
        EXPECT_EQ(popUp->treasure()->grapesRow()->label()->text(), grapes ? "x 4" : "x 3");
        EXPECT_EQ(popUp->treasure()->coinsRow()->label()->text(), "x 2");
        EXPECT_EQ(popUp->digBar()->items()[0]->iconClass(), LootUtil::getShovelLootIconClass(c.find));
        EXPECT_TRUE(popUp->closeButton()->visible());
        EXPECT_EQ(popUp->closeButtonTutorialArrow(), nullptr);
        closeWithButton(*popUp);
        // The next case opens another pop-up, so this one has to be gone.
        ASSERT_FALSE(isOpen());
    }
}

TEST_F(ArenaFinished, SixFindsTakeSixCyclesWithTheDigSoundOnTheTwentiethFrameOfEach) {
    const auto popUp = open({.coins = 4, .grapes = 1});
    // The returned frame is the base for the expected find and sound frames below.
    const std::uint64_t tapFrame = dig(*popUp, 0.99);
    ASSERT_EQ(mediator().digItemsLootAmount(), 6);
    EXPECT_FALSE(popUp->closeButton()->visible());
    EXPECT_THAT(tracked, ElementsAre("Digging_Started_6"));

    // The dig button worked once: a tap where it was starts nothing.
    const engine::Rectangle button = popUp->digButton()->getBounds(nullptr);
    tapAt(button.x + button.width / 2, button.y + button.height / 2);
    EXPECT_EQ(tracked.size(), 1u);

    // In order: coin, grapes, gold potion, coin, red potion, grapes. With several finds a coin
    // roll stays a coin. The potions are told apart by their second roll, 0.6 in the third quarter
    // and 0.9 in the fourth.
    const std::vector<std::vector<double>> rolls = {{0.5}, {0.15}, {0.05, 0.6}, {0.5}, {0.05, 0.9}, {0.15}};
    std::vector<std::uint64_t> soundFrames;
    std::vector<int> soundsBeforeFind;
    int sounds = 0;
    // Notices a sound by the count having changed and notes the current frame. It has to run after
    // each step, including the one inside digNext, or a sound would be booked to a later frame.
    const auto watchSound = [&] {
        if (playbacksOf("Dig_SFX.mp3") != sounds) {
            sounds = playbacksOf("Dig_SFX.mp3");
            soundFrames.push_back(frames.frame());
        }
    };
    for (const auto& r : rolls) {
        // Steps here and not in digNext, so the sound can be watched on each frame; digNext is
        // then left with the frame of the find.
        while (popUp->digFrameCounter() != ArenaFinishedPopUp::DIG_CYCLE_FRAMES - 1) {
            step();
            watchSound();
        }
        soundsBeforeFind.push_back(sounds);
        digNext(*popUp, r);
        watchSound();
        // The close button must stay hidden until the sixth find and appear in that same frame.
        EXPECT_EQ(popUp->closeButton()->visible(), finds().size() == rolls.size());
    }
    EXPECT_THAT(finds(), ElementsAre(LootUtil::SHOVEL_LOOT_COIN, LootUtil::SHOVEL_LOOT_GRAPES,
                                     LootUtil::SHOVEL_LOOT_GOLD_POTION, LootUtil::SHOVEL_LOOT_COIN,
                                     LootUtil::SHOVEL_LOOT_RED_POTION, LootUtil::SHOVEL_LOOT_GRAPES));
    // The tap's frame is the first of the first cycle.
    std::vector<std::uint64_t> expectedFinds, expectedSounds;
    for (std::uint64_t k = 0; k < 6; ++k) {
        // If the tap came in frame 100, the finds fall on frames 159, 219 and so on up to 459, and
        // the sounds on 119, 179 and so on up to 419.
        expectedFinds.push_back(tapFrame + 59 + 60 * k);
        expectedSounds.push_back(tapFrame + 19 + 60 * k);
    }
    EXPECT_EQ(findFrames(), expectedFinds);
    EXPECT_EQ(soundFrames, expectedSounds);
    // One more sound before each find: within a cycle the sound comes first.
    EXPECT_THAT(soundsBeforeFind, ElementsAre(1, 2, 3, 4, 5, 6));

    EXPECT_EQ(spy->count(ApplicationFacade::ADD_COINS_AMOUNT), 2);
    EXPECT_EQ(spy->count(ApplicationFacade::ADD_GRAPES_AMOUNT), 2);
    EXPECT_EQ(spy->count(ApplicationFacade::APPLAY_GOLD_POTION), 1);
    EXPECT_EQ(spy->count(ApplicationFacade::APPLAY_RED_POTION), 1);
    // Started with 4 coins and 1 grape, and two of each were dug up.
    EXPECT_EQ(gameData().arenaCollectedLootGold(), 6);
    EXPECT_EQ(gameData().arenaCollectedLootGrapes(), 3);
    EXPECT_EQ(popUp->treasure()->coinsRow()->label()->text(), "x 6");
    EXPECT_EQ(popUp->treasure()->grapesRow()->label()->text(), "x 3");
    const auto& slots = popUp->digBar()->items();
    ASSERT_EQ(slots.size(), 6u);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i]->iconClass(), LootUtil::getShovelLootIconClass(finds()[i])) << i;
    }
    // Has to be checked before the long wait below, while the glitter of the find just made is
    // still running.
    EXPECT_TRUE(hasGlitterAt(*popUp->digBar(), *slots[5]));

    // Digging is over: no further cycle, sound or find.
    EXPECT_FALSE(popUp->isDigging());
    EXPECT_TRUE(popUp->closeButton()->visible());
    // 200 frames are more than three cycles, enough for a dig that had not stopped to show itself.
    step(200);
    EXPECT_EQ(finds().size(), 6u);
    EXPECT_EQ(playbacksOf("Dig_SFX.mp3"), 6);
    closeWithButton(*popUp);
    EXPECT_FALSE(isOpen());
}

TEST_F(ArenaFinished, TheSlotsShareTheBarCentredAtMostFifteenApart) {
    // A number of slots and the gap expected between them. Two slots would leave 152 and five
    // 16.25, both cut to 15; six leave 36 / 5 = 7.2, which becomes 7. A single slot has no
    // neighbour, so its gap is 0 and nothing is divided by n - 1.
    struct Case {
        int number;
        int gap;
    };
    // bar 240, slot 29: (240 - 30 - n * 29) / (n - 1), at most 15, in whole pixels
    for (const Case c : {Case{1, 0}, Case{2, 15}, Case{5, 15}, Case{6, 7}}) {
        SCOPED_TRACE(c.number);
        DigBar bar;
        bar.addDigBarItems(c.number);
        // The bar's label is off the display once there are slots.
        EXPECT_EQ(bar.label()->parent(), nullptr);
        ASSERT_EQ(bar.items().size(), static_cast<std::size_t>(c.number));
        const double slot = bar.items()[0]->width();
        ASSERT_NEAR(slot, 29, 1e-9);
        EXPECT_EQ(DigBar::slotGap(bar.background()->width(), c.number, slot), c.gap);
        // Six slots take 6 * 29 + 5 * 7 = 209, so the row runs from 15.5 to 224.5 in the 240 wide
        // bar.
        const double row = c.number * slot + (c.number - 1) * c.gap;
        EXPECT_NEAR(bar.items().front()->x(), (240 - row) / 2, 1e-9);
        EXPECT_NEAR(bar.items().back()->x() + slot, (240 + row) / 2, 1e-9);
        // The slots are centred vertically as well, within a height of 45.
        EXPECT_NEAR(bar.items()[0]->y(), (45 - bar.items()[0]->height()) / 2, 1e-9);
    }
}

} // namespace
