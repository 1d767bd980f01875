#include "game/screens/GateRunFixture.h"

#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/GateRunAutoplay.h"
#include "game/autoplay/InGameFailAutoplay.h"

#include <gmock/gmock.h>

#include <cstdio>

using namespace game;

namespace {

class GateRunAutoplayer : public gametest::GateRunFixture {
protected:
    // Lets the bot play the gate run (and its failure pop-up) until the game moves on to another screen;
    // returns the gates passed.
    int play(Autoplayer& player, int frameLimit) {
        for (int i = 0; i < frameLimit && shownScreens.empty(); ++i) {
            step(1, [&] {
                if (const auto popUp = failPopUp()) {
                    InGameFailAutoplay::frame(player, *popUp);
                } else if (presenter().activePopUp() == nullptr && !core()->blackLayer()->visible()) {
                    GateRunAutoplay::frame(player, *screen);
                }
            });
        }
        return gameData().collectedKarma();
    }
    // The bot's log lines that end with the text.
    int autoplayLines(const std::string& ending) const {
        return static_cast<int>(
            std::count_if(log.lines().begin(), log.lines().end(), [&](const std::string& l) {
                return l.find("autoplay gate run: ") != std::string::npos && l.ends_with(ending);
            }));
    }
};

TEST_F(GateRunAutoplayer, PassesDozensOfGatesARunAndEachRunEndsInTheArena) {
    Autoplayer player(services, 1);
    std::vector<int> gates;
    std::string list;
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        if (run > 0) {
            // A new game's gate run instead of the fight: the fade turns round to it.
            step(1, [&] { hub().sendNotification(ApplicationFacade::START_GAME); });
            stepUntil([&] { return hub().hasMediator("ScreenInGame"); }, 40);
            shownScreens.clear();
            screen = std::dynamic_pointer_cast<ScreenInGame>(core()->navigator()->activeScreen());
            ASSERT_TRUE(screen);
        }
        gates.push_back(play(player, 8000));
        list += " " + std::to_string(gates.back());
        ASSERT_THAT(shownScreens, ::testing::ElementsAre("ScreenArena"));
    }
    std::printf("gates passed in eight runs:%s\n", list.c_str());
    int total = 0;
    for (int g : gates) {
        EXPECT_GE(g, 1);
        total += g;
    }
    EXPECT_GE(total, 8 * 12);
    // A line as each run starts and one per ten gates.
    EXPECT_EQ(autoplayLines(" gates"), 8);
    int tens = 0;
    for (int g : gates) {
        tens += g / 10;
    }
    EXPECT_EQ(autoplayLines("0 gates passed"), tens);
}

TEST_F(GateRunAutoplayer, PressesTryAgainOnTheFailurePopUp) {
    jump();
    stepUntil([&] { return screen->isGameOver(); }, 200);
    ASSERT_TRUE(failPopUp());
    Autoplayer player(services, 5);
    int frames = 0;
    while (failPopUp() && frames < 200) {
        step(1, [&] { InGameFailAutoplay::frame(player, *failPopUp()); });
        ++frames;
    }
    EXPECT_EQ(frames, InGameFailAutoplay::WAIT_FRAMES);
    EXPECT_THAT(trackedButtons, ::testing::ElementsAre("tryAgain"));
    EXPECT_FALSE(screen->isGameOver());
    EXPECT_TRUE(log.contains("autoplay gate run: try again"));
}

} // namespace
