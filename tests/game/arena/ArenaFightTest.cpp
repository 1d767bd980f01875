// Whole fights played frame by frame by the real arena and its controller, from the tutorial pop-up to the
// result pop-up.
#include "game/arena/ArenaFixture.h"

#include "game/autoplay/ArenaAutoplay.h"
#include "game/autoplay/Autoplayer.h"
#include "game/view/components/arena/CoinArenaItem.h"

#include <gmock/gmock.h>

using namespace game;
using ::testing::ElementsAre;

namespace {

class ArenaFight : public gametest::ArenaFixture {
protected:
    // Counts the screen's "FightOver" with the frame it came in.
    void watchFightOver() {
        screen->addEventListener(ScreenArena::FIGHT_OVER,
                                 [this](engine::Event&) { fightOverFrames.push_back(frames.frame()); });
    }
    bool resultShown() { return popUp<ArenaFinishedPopUp>() != nullptr; }

    // Takes one entry per event, so its size shows whether the end was reported more than once.
    std::vector<std::uint64_t> fightOverFrames;
};

class ArenaTutorial : public ArenaFight, public ::testing::WithParamInterface<int> {};

// With three fights played, 100 frames cover the first star, due after 60, but not the second, due
// after 120, so 1 of 5 karma is gone. Under the pop-up the same frames cost nothing.
TEST_P(ArenaTutorial, OnlyTheFirstThreeFightsWaitForTheTutorialPopUp) {
    const int fightsPlayed = GetParam();
    enterArena(5, fightsPlayed);
    step(100);
    const auto tutorial = popUp<ArenaTutorialPopUp>();
    if (fightsPlayed >= 3) {
        EXPECT_FALSE(tutorial);
        EXPECT_TRUE(screen->isRunning());
        EXPECT_EQ(gameData().collectedKarma(), 4); // the first star is on its way
        return;
    }
    ASSERT_TRUE(tutorial);
    EXPECT_FALSE(screen->isRunning());
    EXPECT_EQ(gameData().collectedKarma(), 5);
    EXPECT_EQ(tutorial->titelLabel()->text(), "Arena");
    EXPECT_EQ(tutorial->messageLabel()->text(),
              "Welcome to Arena!\n\nFor each  passed gate\n your hero gets 1x "
              "weapon.\nJust watch...\n\n Your hero does the job!");
    EXPECT_TRUE(tutorial->messageLabel()->hasStyleName("CUSTOM_LABEL_CENTER"));
    EXPECT_TRUE(tutorial->messageLabel()->wordWrap());
    EXPECT_EQ(tutorial->messageLabel()->boxWidth(), 405);
    EXPECT_EQ(tutorial->messageLabel()->x(), 0);
    EXPECT_DOUBLE_EQ(tutorial->messageLabel()->y(), 45 + 20);
    EXPECT_FALSE(tutorial->closeButton()->visible());
    const engine::Button& start = *tutorial->startButton();
    EXPECT_DOUBLE_EQ(start.width(), 240);
    EXPECT_DOUBLE_EQ(start.height(), 60);
    EXPECT_DOUBLE_EQ(start.x(), 80);
    EXPECT_DOUBLE_EQ(start.y(), 330);

    // The start button closes the pop-up, whose close notification starts the fight, and then starts it once
    // more: the fight starts once, in the frame of the tap, which counts as its first frame.
    press(start);
    const std::uint64_t tapFrame = frames.frame();
    EXPECT_FALSE(presenter().activePopUp());
    EXPECT_EQ(count(ApplicationFacade::START_ARENA), 2);
    EXPECT_TRUE(screen->isRunning());
    EXPECT_EQ(screen->shurikenFrameCounter(), 1);
    // The counter stood at 1 after the tap, so 58 steps bring it to 59 with the karma untouched,
    // and the next one completes the 60 frames to the first star.
    step(58);
    EXPECT_EQ(gameData().collectedKarma(), 5);
    step();
    EXPECT_EQ(frames.frame(), tapFrame + 59);
    EXPECT_EQ(gameData().collectedKarma(), 4);
}

INSTANTIATE_TEST_SUITE_P(FightsPlayed, ArenaTutorial, ::testing::Values(0, 1, 2, 3));

TEST_F(ArenaFight, TheFirstFightIsWonByItsLastStarAndPaysTwoCoins) {
    enterArena(3, 0);
    watchFightOver();
    const std::int32_t gold = gameData().goldAmount();
    step(45); // the tutorial pop-up slides in
    // Every roll against the accuracy misses; the lanes are the middle ones.
    chance.script({0.99, 0.5, 0.99, 0.5, 0.99, 0.5});
    press(*popUp<ArenaTutorialPopUp>()->startButton());
    std::vector<bool> misses;
    stepUntil(
        [&] {
            if (!screen->shurikens().empty() && misses.size() < 3 && screen->shurikenFrameCounter() == 0) {
                misses.push_back(screen->shurikens().back()->miss());
            }
            return resultShown();
        },
        2000);
    ASSERT_TRUE(resultShown());
    EXPECT_EQ(chance.scriptedLeft(), 0u);
    EXPECT_THAT(misses, ElementsAre(true, true, false));
    EXPECT_EQ(gameData().monsterKilled(), 1);
    EXPECT_EQ(count(ApplicationFacade::ADD_COINS_AMOUNT), 2);
    EXPECT_EQ(count(ApplicationFacade::ADD_GRAPES_AMOUNT), 0);
    EXPECT_EQ(gameData().arenaCollectedLootGold(), 2);
    EXPECT_EQ(gameData().goldAmount(), gold + 2);
    EXPECT_EQ(gameData().statisticData().arenasPlayAmount(), 1);
    EXPECT_EQ(gameData().collectedKarma(), 0);
    EXPECT_EQ(gameData().highScoreDamage(), 1);
    EXPECT_EQ(popUp<ArenaFinishedPopUp>()->titelLabel()->text(), "Level Up!");
    // The screen stays under the result, settled.
    step(200);
    EXPECT_EQ(fightOverFrames.size(), 1u);
    EXPECT_EQ(count(ApplicationFacade::SAVE_ALL), 1);
    EXPECT_FALSE(screen->isRunning());
    EXPECT_EQ(core()->navigator()->activeScreen(), screen);
}

// With one fight played the tutorial still appears, so the autoplayer has to get past the pop-up
// before it can watch.
TEST_F(ArenaFight, TheAutoplayerStartsTheFightAndWatchesItToTheEnd) {
    gameData().setMonsterKilled(3);
    gameData().shurikenData().setDamage_lvl(3);
    enterArena(12, 1);
    watchFightOver();
    Autoplayer player(services, 3);
    std::uint64_t pressed = 0;
    // The limit ends a fight that does not finish by itself; 12 throws at 60 frames take about
    // 720.
    for (int i = 0; i < 3000 && !resultShown(); ++i) {
        step(1, [&] {
            player.frame();
            if (const auto tutorial = popUp<ArenaTutorialPopUp>()) {
                ArenaAutoplay::tutorial(player, *tutorial);
                // If the pop-up is gone right after the tutorial call, the start button was
                // pressed in this frame.
                if (!presenter().activePopUp()) {
                    pressed = frames.frame();
                }
            } else if (!presenter().activePopUp()) {
                ArenaAutoplay::frame(player, *screen);
            }
        });
    }
    ASSERT_TRUE(resultShown());
    EXPECT_GT(pressed, 0u);
    EXPECT_EQ(fightOverFrames.size(), 1u);
    EXPECT_TRUE(log.contains("autoplay arena: start the fight"));
    EXPECT_TRUE(log.contains("autoplay arena: watching the fight"));
    // The karma is gone at the end, whether it was thrown or left over when the monster died.
    EXPECT_EQ(gameData().collectedKarma(), 0);
    EXPECT_EQ(gameData().statisticData().arenasPlayAmount(), 2);
}

} // namespace
