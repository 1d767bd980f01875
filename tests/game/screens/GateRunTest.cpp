#include "game/screens/GateRunFixture.h"

#include "art/ArtClasses.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

using namespace game;
using gametest::GateRunFixture;
using ::testing::ElementsAre;

namespace {

using GateRun = GateRunFixture;

TEST_F(GateRun, WaitsForTheFirstTapWithTheTutorialShown) {
    const double startY = height() / ScreenInGame::HERO_START_Y_DIVISOR;
    step(300);
    EXPECT_FALSE(screen->isGameStarted());
    EXPECT_DOUBLE_EQ(hero().x(), width() / 4);
    EXPECT_DOUBLE_EQ(hero().y(), startY);
    EXPECT_EQ(hero().rotation(), 0);
    EXPECT_TRUE(screen->gatesArray().empty());
    EXPECT_EQ(screen->gatesLayer()->numChildren(), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(screen->tapIcon()->visible());
    EXPECT_TRUE(screen->tapLabel()->visible());
    EXPECT_EQ(screen->currentTailXSpeed(), 2);
    // The tail streams out behind the resting hero.
    double leftmost = hero().x();
    for (const auto& particle : screen->heroTailArray()) {
        leftmost = std::min(leftmost, particle->x());
    }
    EXPECT_LT(leftmost, hero().x() - 20);

    // Bottom to top: gates, tap icon, tap label, the 40 tail particles, the hero.
    const auto& children = screen->children();
    ASSERT_EQ(children.size(), 3u + ScreenInGame::HERO_TAIL_LENGHT + 1);
    EXPECT_EQ(children[0], screen->gatesLayer());
    EXPECT_EQ(children[1], screen->tapIcon());
    EXPECT_EQ(children[2], screen->tapLabel());
    EXPECT_EQ(children.back(), screen->hero());
    EXPECT_FALSE(hero().touchable());
    EXPECT_FALSE(screen->gatesLayer()->touchable());

    // The tutorial: the icon in the middle, the label 10 below it, both at 0.6.
    const auto& icon = *screen->tapIcon();
    EXPECT_DOUBLE_EQ(icon.x() + icon.width() / 2, width() / 2);
    EXPECT_DOUBLE_EQ(icon.y() + icon.height() / 2, height() / 2);
    EXPECT_DOUBLE_EQ(icon.alpha(), 0.6);
    const auto& label = *screen->tapLabel();
    EXPECT_EQ(label.text(), "TAP ... TAP ... TAP");
    EXPECT_TRUE(label.hasStyleName("CUSTOM_LABEL_CENTER"));
    EXPECT_EQ(label.boxWidth(), 450);
    EXPECT_EQ(label.boxHeight(), 200);
    EXPECT_DOUBLE_EQ(label.x(), (width() - 450) / 2);
    EXPECT_DOUBLE_EQ(label.y(), icon.y() + icon.height() + 10);
    EXPECT_DOUBLE_EQ(label.alpha(), 0.6);

    // The worn skin's hero (a new game wears the blue ninja, 70 x 52.15) at half size, its mask cut to
    // whole units.
    EXPECT_EQ(gameData().skinData()->heroSkin_Class(), &art::Hero_BlueNinja);
    EXPECT_NEAR(hero().imageWidth(), 35, 0.5);
    EXPECT_NEAR(hero().imageHeight(), 26.075, 0.5);
    EXPECT_EQ(hero().bmpData().width, std::trunc(hero().imageWidth()));
    EXPECT_EQ(hero().bmpData().height, std::trunc(hero().imageHeight()));
    EXPECT_EQ(screen->jumpSoundId(), "SOUND_ID_JUMP_SFX_2");

    // A touch anywhere, in the header too, starts the run.
    tapAt(width() - 5, 5);
    EXPECT_TRUE(screen->isGameStarted());
    EXPECT_FALSE(screen->tapIcon()->visible());
    EXPECT_FALSE(screen->tapLabel()->visible());
    EXPECT_EQ(screen->currentTailXSpeed(), 4);
    EXPECT_EQ(screen->hero_y_speed(), -5 + 0.25);
}

TEST_F(GateRun, TapsWhileRisingStackAndATapWhileFallingStartsAFreshJump) {
    // Each entry: the speed right after each tap of a frame, then the speed after the frame's gravity.
    std::vector<double> speeds;
    const auto taps = [&](int count) {
        step(1, [&] {
            for (int i = 0; i < count; ++i) {
                stage().tapStage(9);
                speeds.push_back(screen->hero_y_speed());
            }
        });
        speeds.push_back(screen->hero_y_speed());
    };
    taps(1); // at rest
    taps(1); // rising
    EXPECT_THAT(speeds, ElementsAre(-5, -4.75, -9.75, -9.5));
    EXPECT_NEAR(hero().rotation(), 8 * std::sin(-9.5 * std::numbers::pi / 360), 1e-12);
    EXPECT_LT(hero().rotation(), 0); // nose up while rising

    stepUntil([&] { return hero().y() > 600; });
    ASSERT_FALSE(screen->isGameOver());
    EXPECT_GT(hero().rotation(), 0); // nose down while falling
    speeds.clear();
    taps(2); // falling: a fresh jump, then the second tap stacks on it
    EXPECT_THAT(speeds, ElementsAre(-5, -10, -9.75));

    // Moves and ends of a touch are no jumps.
    step(1, [&] { stage().processTouch(3, engine::TouchPhase::Began, 100, 700); });
    EXPECT_EQ(screen->hero_y_speed(), -9.75 - 5 + 0.25);
    step(1, [&] {
        stage().processTouch(3, engine::TouchPhase::Moved, 120, 700);
        stage().processTouch(3, engine::TouchPhase::Ended, 120, 700);
    });
    EXPECT_EQ(screen->hero_y_speed(), -9.75 - 5 + 0.5);
}

// Where the hero's centre ends a frame (from the top, or up from the bottom edge), and whether the run ends.
struct BoundCase {
    double y;
    bool fromBottom;
    bool crashes;
};

class GateRunBounds : public GateRunFixture, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(GateRunBounds, TheRunEndsAtTheBottomBoundAndAboveTheTopBound) {
    jump();
    step(3);
    const double y = GetParam().fromBottom ? height() - GetParam().y : GetParam().y;
    step(1, [&] { placeHeroForNextFrame(y); });
    ASSERT_EQ(hero().y(), y);
    EXPECT_EQ(screen->isGameOver(), GetParam().crashes);
    EXPECT_EQ(eventCount(ScreenInGame::GAME_OVER), GetParam().crashes ? 1 : 0);
    EXPECT_EQ(hero().alpha(), GetParam().crashes ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Bounds, GateRunBounds,
                         ::testing::Values(BoundCase{20, true, true}, BoundCase{20.25, true, false},
                                           BoundCase{5, false, false}, BoundCase{4.75, false, true}));

TEST_F(GateRun, FirstPairOnThe95thRunningFrameThenEvery95) {
    jump(); // running frame 1
    keepAloft(93);
    EXPECT_TRUE(screen->gatesArray().empty());
    keepAloft(1);
    ASSERT_EQ(screen->gatesArray().size(), 2u);
    EXPECT_EQ(screen->gatesArray()[0]->x(), width());
    EXPECT_EQ(screen->frameCounterForGates(), 0);
    keepAloft(94);
    EXPECT_EQ(screen->gatesArray().size(), 2u);
    EXPECT_EQ(screen->gatesArray()[0]->x(), width() - 94 * 4);
    keepAloft(1);
    ASSERT_EQ(screen->gatesArray().size(), 4u);
    EXPECT_EQ(screen->gatesArray()[2]->x() - screen->gatesArray()[0]->x(), 380);
}

// The rolls of one pair and the upper part's height and the width they give on a 960-high screen.
struct PairCase {
    int pair; // the pair's number on this screen object
    double widthRoll;
    double topRoll;
    int width;
    int top;
};

TEST_F(GateRun, GapsKeepWideMarginsForTheFirstThreePairsAndNarrowerOnesLater) {
    ASSERT_EQ(height(), 960);
    const PairCase cases[] = {
        {1, 0, 0, 30, 240}, {2, 0.9999999, 0.9999999, 99, 575}, {3, 0.5, 0, 65, 240},
        {4, 0, 0, 30, 110}, {5, 0.9999999, 0.9999999, 99, 705},
    };
    jump();
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.pair);
        createPair(c.widthRoll, c.topRoll);
        ASSERT_FALSE(screen->isGameOver());
        ASSERT_EQ(screen->gatesNumber(), c.pair);
        const auto& parts = screen->gatesArray();
        const GatePart& upper = *parts[parts.size() - 2];
        const GatePart& lower = *parts.back();
        EXPECT_TRUE(upper.isGateCounter());
        EXPECT_FALSE(lower.isGateCounter());
        EXPECT_EQ(upper.bmpData().width, c.width);
        EXPECT_EQ(lower.bmpData().width, c.width);
        EXPECT_EQ(upper.bmpData().height, c.top);
        EXPECT_EQ(upper.x(), width());
        EXPECT_EQ(upper.y(), 0);
        // A gap 144 high, the lower part reaching the bottom.
        EXPECT_EQ(lower.x(), width());
        EXPECT_EQ(lower.y(), c.top + 144);
        EXPECT_EQ(lower.bmpData().height, 960 - c.top - 144);
        EXPECT_EQ(upper.alpha(), 1);
        EXPECT_FALSE(upper.touchable());
        EXPECT_EQ(screen->gatesLayer()->getChildAt(screen->gatesLayer()->numChildren() - 1).get(), &lower);
    }
}

TEST_F(GateRun, EachPairCountsOnceByItsUpperPartAndPartsLeaveOneAFrame) {
    std::vector<std::int32_t> headerKarma; // what the header shows as each pass is announced
    screen->addEventListener(ScreenInGame::GATE_PASS_TRIGGER,
                             [&](engine::Event&) { headerKarma.push_back(core()->header()->karmaValue()); });
    jump();
    int mostRemovedInAFrame = 0;
    int fadeSteps = 0;
    std::vector<bool> leavingOrder; // isGateCounter of each part as it leaves
    for (int frame = 0; frame < 95 * 8; ++frame) {
        std::vector<std::pair<std::shared_ptr<GatePart>, double>> before;
        for (const auto& part : screen->gatesArray()) {
            before.emplace_back(part, part->alpha());
        }
        keepAloft(1);
        ASSERT_FALSE(screen->isGameOver());
        int removed = 0;
        for (const auto& [part, alpha] : before) {
            const auto& now = screen->gatesArray();
            if (std::find(now.begin(), now.end(), part) == now.end()) {
                ++removed;
                leavingOrder.push_back(part->isGateCounter());
            } else if (alpha < 1) {
                // A passed part fades by 0.01 a frame.
                ASSERT_NEAR(part->alpha(), alpha - 0.01, 1e-9);
                ++fadeSteps;
            }
        }
        mostRemovedInAFrame = std::max(mostRemovedInAFrame, removed);
    }
    // A pair reaches the hero's centre 128 to 145 frames after it enters: six of the eight have passed.
    EXPECT_EQ(screen->gatesNumber(), 8);
    EXPECT_EQ(eventCount(ScreenInGame::GATE_PASS_TRIGGER), 6);
    EXPECT_EQ(gameData().collectedKarma(), 6);
    EXPECT_THAT(headerKarma, ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_GT(fadeSteps, 100);
    // A pair leaves 188 frames after it enters, its lower part first, one part a frame.
    EXPECT_EQ(mostRemovedInAFrame, 1);
    EXPECT_THAT(leavingOrder,
                ElementsAre(false, true, false, true, false, true, false, true, false, true, false, true));
}

TEST_F(GateRun, APassAndACrashInOneFrameGoToTheArenaWithOneKarma) {
    jump();
    createPair(0.5, 0.5); // 65 wide, the upper part more than 240 high
    keepAloft(3);
    const auto upper = screen->gatesArray()[0], lower = screen->gatesArray()[1];
    const double heroX = hero().x();
    step(1, [&] {
        // After this frame's move the upper part's right edge is just left of the hero's centre, while
        // the hero's rear half still lies in front of it.
        upper->setX(heroX - 65 + 4 - 0.5);
        lower->setX(upper->x());
        placeHeroForNextFrame(100);
    });
    EXPECT_THAT(events, ElementsAre(ScreenInGame::GATE_PASS_TRIGGER, ScreenInGame::GAME_OVER));
    EXPECT_EQ(gameData().collectedKarma(), 1);
    EXPECT_EQ(core()->header()->karmaValue(), 1);
    EXPECT_THAT(shownScreens, ElementsAre("ScreenArena"));
    EXPECT_EQ(spy->count(ApplicationFacade::SHOW_POP_UP), 0);

    // The crash: the burst on top at the hero's lower right corner, the hero gone, taps and gates still.
    ASSERT_EQ(screen->children().back(), screen->cloudEffect());
    EXPECT_TRUE(screen->cloudEffect()->isRunning());
    EXPECT_DOUBLE_EQ(screen->cloudEffect()->x(), hero().x() + hero().width() / 2);
    EXPECT_DOUBLE_EQ(screen->cloudEffect()->y(), hero().y() + hero().height() / 2);
    EXPECT_EQ(hero().alpha(), 0);
    EXPECT_FALSE(screen->isListeningToTouches());
    const double gateX = upper->x(), speed = screen->hero_y_speed(), heroY = hero().y();
    step(5, [&] { stage().tapStage(9); });
    EXPECT_EQ(upper->x(), gateX);
    EXPECT_EQ(screen->hero_y_speed(), speed);
    EXPECT_EQ(hero().y(), heroY);
    // The tail drifts off to the left, none of it put back at the hero.
    double rightmost = -1e9;
    for (const auto& particle : screen->heroTailArray()) {
        rightmost = std::max(rightmost, particle->x());
    }
    EXPECT_LT(rightmost, hero().x() - 10);

    stepUntil([&] { return core()->navigator()->activeScreenID() == "ScreenArena"; }, 40);
    EXPECT_TRUE(log.contains("screen ScreenArena"));
    EXPECT_FALSE(log.contains("popup InGameFailPopUp"));
    EXPECT_EQ(eventCount(ScreenInGame::GAME_OVER), 1);
}

TEST_F(GateRun, ACrashAtABoundWhileTouchingAGateEndsTheRunOnce) {
    jump();
    createPair(0, 0.9999999); // the lower part from 719 down
    keepAloft(3);
    const auto upper = screen->gatesArray()[0], lower = screen->gatesArray()[1];
    step(1, [&] {
        upper->setX(hero().x() - 10); // in front of the hero's centre after the move: not passed
        lower->setX(upper->x());
        placeHeroForNextFrame(height() - 20);
    });
    step(30);
    EXPECT_THAT(events, ElementsAre(ScreenInGame::GAME_OVER));
    EXPECT_EQ(spy->count(ApplicationFacade::SHOW_POP_UP), 1);
    EXPECT_TRUE(log.contains("popup InGameFailPopUp shown"));
}

TEST_F(GateRun, OneTapAloneCrashesBeforeTheFirstPairAndOpensTheFailurePopUp) {
    jump();
    stepUntil([&] { return screen->isGameOver(); }, 200);
    // The first pair has just come in and is far from the hero.
    EXPECT_THAT(events, ElementsAre(ScreenInGame::GAME_OVER));
    EXPECT_EQ(screen->gatesNumber(), 1);
    EXPECT_GE(hero().y(), height() - 20);
    EXPECT_EQ(gameData().collectedKarma(), 0);
    EXPECT_TRUE(shownScreens.empty());
    // Its burst plays over the pop-up's dimming: on the stage above the pop-up layer, where the hero met the
    // floor (below the hero's lower right corner), its clouds on the screen until they have half faded and
    // the lowest of them on the bottom edge.
    const std::shared_ptr<DestroyCloudEffect> burst = screen->cloudEffect();
    ASSERT_EQ(burst->parent(), &stage());
    auto popUp = failPopUp();
    ASSERT_TRUE(popUp);
    EXPECT_GT(stage().getChildIndex(burst.get()), stage().getChildIndex(popUp->parent()));
    EXPECT_TRUE(burst->isRunning());
    EXPECT_DOUBLE_EQ(burst->x(), hero().x() + hero().width() / 2);
    EXPECT_LT(burst->y(), hero().y() + hero().height() / 2);
    const engine::Rectangle extent =
        burst->transformationMatrixTo(&stage()).transformRect(burst->extentWhileShowing());
    EXPECT_GE(extent.x, 0);
    EXPECT_LE(extent.right(), width());
    EXPECT_GE(extent.y, 0);
    EXPECT_NEAR(extent.bottom(), height(), 1e-9);
    step(20);
    EXPECT_EQ(burst->parent(), nullptr); // over, and gone from the stage

    EXPECT_TRUE(hub().hasMediator("InGameFailPopUp"));
    EXPECT_EQ(popUp->titelLabel()->text(), "Help");
    const auto& message = *popUp->messageLabel();
    EXPECT_EQ(message.text(), "You have to pass at least 1 gate to progress...\n\nTry again!");
    EXPECT_TRUE(message.hasStyleName("CUSTOM_LABEL_CENTER"));
    EXPECT_TRUE(message.wordWrap());
    EXPECT_EQ(message.boxWidth(), 405);
    EXPECT_EQ(message.x(), 0);
    EXPECT_EQ(message.y(), 45 + 20);
    const auto& button = *popUp->tryAgainButton();
    EXPECT_EQ(button.x(), 80);
    EXPECT_EQ(button.y(), 220);
    EXPECT_DOUBLE_EQ(button.width(), 240);
    EXPECT_DOUBLE_EQ(button.height(), 60);
    EXPECT_TRUE(popUp->closeButton()->visible());

    // Closing it leads back to the main menu and tracks nothing.
    step(45);
    const engine::Point close = centreOf(*popUp->closeButton());
    const std::weak_ptr<InGameFailPopUp> closed = popUp;
    popUp.reset(); // the presenter alone holds the pop-up, as in the game
    tapAt(close.x, close.y);
    EXPECT_TRUE(closed.expired()); // let go once the touch that closed it was delivered
    EXPECT_THAT(shownScreens, ElementsAre("ScreenMainMenue"));
    EXPECT_TRUE(trackedButtons.empty());
    EXPECT_EQ(presenter().activePopUp(), nullptr);
}

TEST_F(GateRun, TryAgainRestartsOnTheSameScreenAndGateCountingGoesOn) {
    jump();
    createPair(0, 0);
    createPair(0, 0);
    step(1, [&] { placeHeroForNextFrame(height()); });
    ASSERT_TRUE(screen->isGameOver());
    ASSERT_TRUE(events.size() == 1 && events[0] == ScreenInGame::GAME_OVER);
    ASSERT_TRUE(failPopUp());
    step(45);
    const engine::Point tryAgain = centreOf(*failPopUp()->tryAgainButton());
    tapAt(tryAgain.x, tryAgain.y);

    EXPECT_THAT(trackedButtons, ElementsAre("tryAgain"));
    EXPECT_EQ(spy->count(ApplicationFacade::RESTART_IN_GAME_SCENARIO), 1);
    EXPECT_TRUE(shownScreens.empty());
    EXPECT_EQ(presenter().activePopUp(), nullptr);
    EXPECT_FALSE(hub().hasMediator("InGameFailPopUp"));
    EXPECT_EQ(core()->navigator()->activeScreen(), screen);
    // A new run waits for its first tap.
    EXPECT_FALSE(screen->isGameStarted());
    EXPECT_FALSE(screen->isGameOver());
    EXPECT_TRUE(screen->isListeningToTouches());
    EXPECT_TRUE(screen->gatesArray().empty());
    EXPECT_EQ(screen->gatesLayer()->numChildren(), 0);
    EXPECT_DOUBLE_EQ(hero().y(), height() / ScreenInGame::HERO_START_Y_DIVISOR);
    EXPECT_EQ(hero().alpha(), 1);
    EXPECT_EQ(hero().rotation(), 0);
    EXPECT_TRUE(screen->tapIcon()->visible());
    EXPECT_EQ(screen->currentTailXSpeed(), 2);
    EXPECT_EQ(screen->gatesNumber(), 2);
    step(60);
    EXPECT_FALSE(screen->isGameStarted());

    // Only the third pair of this screen object keeps the wide margin.
    jump();
    createPair(0, 0);
    EXPECT_EQ(screen->gatesArray().back()->y(), 240 + 144);
    createPair(0, 0);
    EXPECT_EQ(screen->gatesArray().back()->y(), 110 + 144);
    EXPECT_EQ(screen->gatesNumber(), 4);
}

} // namespace
