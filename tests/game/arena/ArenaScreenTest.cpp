// The arena screen's timing and motion, with a stand-in controller that answers its requests.
#include "game/arena/ArenaFixture.h"

#include "game/model/MonsterUtil.h"
#include "game/view/components/arena/CoinArenaItem.h"
#include "game/view/components/arena/CriticalDamageLabel.h"
#include "game/view/components/arena/GrapesArenaItem.h"
#include "game/view/components/arena/NormalDamageLabel.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

using namespace game;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Answers the screen's requests as the test sets it up and records every view event with the frame of the
// fight it came in (the first frame after startArena() is frame 1).
class StandInController {
public:
    // Each listener holds a bare `this` and nothing removes it, so the screen must not dispatch
    // any of these types once the controller is gone. All seven types go to one handler, which
    // keeps their common order in `events`.
    StandInController(ScreenArena& screen, const engine::FrameClock& frames)
        : screen_(screen), frames_(frames) {
        for (const char* type :
             {ScreenArena::ASKING_FOR_SHURIKEN_DATA, ScreenArena::ASKING_FOR_POISON_TRIGGER,
              ScreenArena::ASKING_FOR_LOOT_TRIGGER, ShurikenHitEvent::SHURIKEN_HIT,
              ScreenArena::COIN_COLLECTED, ScreenArena::GRAPES_COLLECTED, ScreenArena::FIGHT_OVER}) {
            screen.addEventListener(type, [this](engine::Event& e) { onEvent(e); });
        }
    }
    // Notes the frame before the fight begins, so the next logic frame counts as fight frame 1.
    void start() {
        startFrame_ = frames_.frame();
        screen_.startArena();
    }
    // Measured from startFrame_, so the number means nothing for a fight until start() has run.
    std::uint64_t fightFrame() const { return frames_.frame() - startFrame_; }
    // The frames of one event type in the order they came; empty if it never came. A frame appears
    // twice if the event came twice in it.
    std::vector<std::uint64_t> framesOf(const std::string& type) const {
        std::vector<std::uint64_t> found;
        for (const auto& [t, frame] : events) {
            if (t == type) {
                found.push_back(frame);
            }
        }
        return found;
    }
    std::vector<std::string> types() const {
        std::vector<std::string> found;
        for (const auto& entry : events) {
            found.push_back(entry.first);
        }
        return found;
    }

    // Throws still to be granted. Each answered request takes one, and only a value of exactly 0
    // is answered with noKarmaAvailable(), so it must not be set below 0.
    int karma = 0;
    // Read when a star is made, so a change affects only the stars thrown afterwards and not one
    // already in flight.
    bool misses = true;
    // Damage for each poison tick; ticks are numbered from 1.
    std::function<std::int32_t(int tick)> poisonDamage = [](int) { return 0; };
    // Coins still to be handed out. With 3 the screen asks four times: three requests bring a
    // coin, the fourth learns that there is no more.
    int lootToCome = 0;
    std::function<void(const ShurikenHitEvent&)> onHit;
    std::vector<std::pair<std::string, std::uint64_t>> events;

private:
    void onEvent(engine::Event& e) {
        // Recorded before it is answered, so anything the screen dispatches during the answer
        // stands later in the list, and onHit already finds its own hit recorded.
        events.emplace_back(e.type(), fightFrame());
        const std::string& type = e.type();
        if (type == ScreenArena::ASKING_FOR_SHURIKEN_DATA) {
            if (karma == 0) {
                screen_.noKarmaAvailable();
                return;
            }
            --karma;
            auto shuriken = std::make_shared<ShurikenArenaComponent>(art::ShurikenModel_1);
            shuriken->setMiss(misses);
            shuriken->setRotationSpeed(0.2);
            screen_.addShuriken(shuriken);
        } else if (type == ScreenArena::ASKING_FOR_POISON_TRIGGER) {
            screen_.applayPoison(poisonDamage(++poisonTicks_));
        } else if (type == ScreenArena::ASKING_FOR_LOOT_TRIGGER) {
            if (lootToCome > 0) {
                --lootToCome;
                screen_.createLootItem(std::make_shared<CoinArenaItem>());
            } else {
                screen_.setNoMoreLootAvailabel(true);
            }
        } else if (type == ShurikenHitEvent::SHURIKEN_HIT && onHit) {
            // The cast is unchecked, so whatever is dispatched under SHURIKEN_HIT has to be a
            // ShurikenHitEvent. The test for an empty onHit above matters because calling an empty
            // std::function throws.
            onHit(static_cast<const ShurikenHitEvent&>(e));
        }
    }

    ScreenArena& screen_;
    const engine::FrameClock& frames_;
    std::uint64_t startFrame_ = 0;
    int poisonTicks_ = 0;
};

// A screen of its own on the stage, set up for the worn skin and the first monster.
class ArenaScreen : public gametest::ArenaFixture {
protected:
    // The base starts the whole game first, because the skin data comes from it. Assigning the
    // inherited `screen` makes the base's helpers, such as labelTexts(), work on this screen. The
    // controller comes last, as it needs the finished screen, and the fight stays unstarted until
    // a test calls start().
    void SetUp() override {
        ArenaFixture::SetUp();
        screen = std::make_shared<ScreenArena>();
        stage().addChild(screen);
        screen->setUpForSkin(*gameData().skinData());
        screen->setUpForMonster(MonsterUtil::getMonsterDataForId(MonsterUtil::MONSTER_ID_1_START_MONSTER));
        controller = std::make_unique<StandInController>(*screen, frames);
    }
    void TearDown() override {
        controller.reset();
        screen->removeFromParent();
        ArenaFixture::TearDown();
    }
    // Runs until the fight is over (at most `limit` frames).
    void runFight(int limit = 2000) {
        // Stops on the frame that brings FIGHT_OVER. Reaching the limit is no failure here, so a
        // test has to look at the recorded frames itself.
        stepUntil([&] { return !controller->framesOf(ScreenArena::FIGHT_OVER).empty(); }, limit);
    }
    // The x of the monster's middle, which is where a star that does not miss scores its hit.
    double centreLine() const { return screen->monsterImage()->x() + screen->monsterImage()->width() / 2; }

    std::unique_ptr<StandInController> controller;
};

TEST_F(ArenaScreen, LaysTheFightOutOnTheRampsInItsLayers) {
    const double w = 640, h = 960;
    const engine::Image& left = *screen->leftRamp();
    const engine::Image& right = *screen->rightRamp();
    // The ramp is mirrored by a negative scale, so its own x does not name its left edge; the
    // bounds in the screen's space do.
    const engine::Rectangle rightBounds = right.getBounds(screen.get());
    EXPECT_DOUBLE_EQ(left.x(), 0);
    EXPECT_DOUBLE_EQ(left.y() + left.height(), h);
    EXPECT_LT(right.scaleX(), 0); // mirrored
    EXPECT_DOUBLE_EQ(rightBounds.x + rightBounds.width, w);
    EXPECT_DOUBLE_EQ(rightBounds.y + rightBounds.height, h);

    const engine::Image& hero = *screen->heroImage();
    EXPECT_DOUBLE_EQ(hero.x(), left.width() / 1.8);
    EXPECT_DOUBLE_EQ(hero.y() + hero.height(), left.y());
    const engine::Image& monster = *screen->monsterImage();
    EXPECT_DOUBLE_EQ(centreLine(), w - right.width() * 2 / 3);
    EXPECT_DOUBLE_EQ(monster.y() + monster.height(), right.y());
    for (const auto& layer : {screen->monsterFrozenImage(), screen->freezCristals()}) {
        EXPECT_DOUBLE_EQ(layer->x() + layer->width() / 2, centreLine());
        EXPECT_DOUBLE_EQ(layer->y() + layer->height(), monster.y() + monster.height());
        EXPECT_FALSE(layer->visible());
    }
    const MonsterHPBar& bar = *screen->hpBar();
    // Four fifths of the monster's width, at most 80, cut to a whole number: a monster 65.45 wide
    // gives 52.36 and so 52, and from 100 upwards the bar stays at 80.
    EXPECT_EQ(bar.barWidth(), std::trunc(std::min(monster.width() * 0.8, 80.0)));
    EXPECT_EQ(bar.barHeight(), 12);
    EXPECT_DOUBLE_EQ(bar.x() + bar.barWidth() / 2, centreLine());
    EXPECT_DOUBLE_EQ(bar.y(), monster.y() - 25);
    // The fill keeps 2 units free on either side, hence 4 less than the bar.
    EXPECT_EQ(bar.fill()->quadWidth(), bar.barWidth() - 4);
    const engine::Image& treasure = *screen->treasureAndShovel();
    EXPECT_FALSE(treasure.visible());
    EXPECT_DOUBLE_EQ(treasure.x(), w - right.width() / 1.1);
    EXPECT_DOUBLE_EQ(treasure.y() + treasure.height(), right.y());

    // Bottom to top; stars pass behind the hero and the monster.
    const std::vector<std::shared_ptr<engine::DisplayObject>> expected = {
        screen->leftRamp(),       screen->rightRamp(),          screen->shurikenLayer(),
        screen->critLabelLayer(), screen->poisonLabelLayer(),   screen->normalLabelLayer(),
        screen->lootLayer(),      screen->treasureAndShovel(),  screen->heroImage(),
        screen->monsterImage(),   screen->monsterFrozenImage(), screen->freezCristals(),
        screen->hpBar()};
    // Compares the objects themselves, in order and in number, so a swapped pair or an additional
    // child fails as well.
    EXPECT_THAT(screen->children(), ElementsAreArray(expected));
    EXPECT_FALSE(screen->touchable()); // nothing here takes a touch
}

TEST_F(ArenaScreen, TheHPBarFillsItsInsetShareWithAGreenGradient) {
    MonsterHPBar bar(70);
    EXPECT_EQ(bar.background()->quadWidth(), 70);
    EXPECT_EQ(bar.background()->quadHeight(), 12);
    EXPECT_DOUBLE_EQ(bar.background()->alpha(), 0.75);
    const engine::Quad& fill = *bar.fill();
    EXPECT_EQ(fill.x(), 2);
    EXPECT_EQ(fill.y(), 2);
    EXPECT_EQ(fill.quadHeight(), 8);
    EXPECT_EQ(fill.vertexColor(0), 0xBEE942u);
    EXPECT_EQ(fill.vertexColor(1), 0xBEE942u);
    EXPECT_EQ(fill.vertexColor(2), 0x83A12Du);
    EXPECT_EQ(fill.vertexColor(3), 0x83A12Du);
    // Of the 70 units 66 are left inside the inset, so half the health is 33 wide. Shares outside
    // 0 to 1 are held to that range. NaN has a case of its own because it fails every comparison
    // and would pass through an ordinary clamp; it must give an empty bar.
    for (const auto& [share, width] : std::vector<std::pair<double, double>>{
             {1, 66}, {0.5, 33}, {0, 0}, {-0.2, 0}, {1.5, 66}, {std::nan(""), 0}}) {
        bar.updateHP(share);
        EXPECT_DOUBLE_EQ(fill.quadWidth(), width) << share;
    }
}

TEST_F(ArenaScreen, NothingMovesUntilTheFightStarts) {
    controller->karma = 5;
    // More than three times the 60 frames after which a started fight makes its first request, so
    // a counter running too early would show.
    step(200);
    EXPECT_TRUE(controller->events.empty());
    EXPECT_FALSE(screen->isRunning());
}

TEST_F(ArenaScreen, ThrowsAreAskedForOnFrameSixtyThenFiveFramesSoonerEachTimeDownToFive) {
    // Far more than the throws that fit into 700 frames, so karma never runs out and the intervals
    // alone decide the timing.
    controller->karma = 1000;
    controller->start();
    step(700);
    const std::vector<std::uint64_t> throws = controller->framesOf(ScreenArena::ASKING_FOR_SHURIKEN_DATA);
    ASSERT_GT(throws.size(), 14u);
    EXPECT_EQ(throws[0], 60u);
    std::vector<std::uint64_t> gaps;
    for (std::size_t i = 1; i < 14; ++i) {
        gaps.push_back(throws[i] - throws[i - 1]);
    }
    // The first eleven gaps add up to 330, so the twelfth throw comes on frame 390 and the
    // shortest gap is in force well before the run ends.
    EXPECT_THAT(gaps, ElementsAre(55, 50, 45, 40, 35, 30, 25, 20, 15, 10, 5, 5, 5));
    // The first poison tick comes after the first throw request of the same frame, so it finds a star in
    // flight; with stars always flying the ticks stay 60 frames apart.
    EXPECT_EQ(controller->types()[0], ScreenArena::ASKING_FOR_SHURIKEN_DATA);
    EXPECT_EQ(controller->types()[1], ScreenArena::ASKING_FOR_POISON_TRIGGER);
    const std::vector<std::uint64_t> ticks = controller->framesOf(ScreenArena::ASKING_FOR_POISON_TRIGGER);
    // 700 frames hold eleven whole spans of 60, the last ending on frame 660.
    ASSERT_EQ(ticks.size(), 11u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i], 60 * (i + 1));
    }
    EXPECT_EQ(screen->currentPoisonTickFrames(), 60);
    EXPECT_TRUE(controller->framesOf(ShurikenHitEvent::SHURIKEN_HIT).empty()); // every star missed
}

TEST_F(ArenaScreen, AStarFadesInSpinsAndLeavesAtTheRightEdgeOrHitsAtTheCentreLine) {
    controller->karma = 2;
    controller->start();
    step(60);
    ASSERT_EQ(screen->shurikens().size(), 1u);
    const auto missing = screen->shurikens()[0];
    const double startX = missing->x();
    // It made its first move in the frame it was thrown.
    step(10);
    // Ten more moves of 8 units each.
    EXPECT_DOUBLE_EQ(missing->x(), startX + 80);
    // Eleven updates by now, the one in the throwing frame and ten since: alpha 0.33 and rotation
    // 2.2.
    EXPECT_NEAR(missing->alpha(), 11 * 0.03, 1e-9);
    EXPECT_NEAR(missing->rotation(), 11 * 0.2, 1e-9);
    // This makes 33 updates and an alpha of 0.99. The next would give 1.02, which is held at 1.
    step(22);
    EXPECT_LT(missing->alpha(), 1);
    step();
    EXPECT_DOUBLE_EQ(missing->alpha(), 1); // after 34 frames
    // On frame 93, before the second throw on frame 115, so only the second star is made to hit.
    controller->misses = false;
    // startX already includes the first move, so the count begins after frame 60. From an x of
    // 100, for example, 540 / 8 = 67.5 rounds up to 68 frames, and the star leaves on frame 128.
    const int framesToEdge = static_cast<int>(std::ceil((640 - startX) / 8));
    ASSERT_GT(framesToEdge, 55); // the second star is thrown while the first still flies
    while (missing->parent() != nullptr) {
        EXPECT_LT(missing->x(), 640);
        step();
    }
    EXPECT_GE(missing->x(), 640);
    EXPECT_EQ(controller->fightFrame(), 60u + framesToEdge);
    ASSERT_EQ(screen->shurikens().size(), 1u);
    const auto hitting = screen->shurikens()[0];
    // Holds the star's place before each step. Together with its place at the hit it proves that
    // the hit came in the first frame at or beyond the line, not later.
    double lastX = hitting->x();
    std::vector<double> hitAt;
    std::uint64_t hitFrame = 0;
    controller->onHit = [&](const ShurikenHitEvent& e) {
        EXPECT_EQ(e.shuriken(), hitting);
        hitAt.push_back(e.shuriken()->x());
        hitFrame = controller->fightFrame();
    };
    // The frame limit ends the loop if no hit ever comes; the check on hitAt then fails instead of
    // the test hanging.
    while (hitAt.empty() && controller->fightFrame() < 400) {
        lastX = hitting->x();
        step();
    }
    ASSERT_EQ(hitAt.size(), 1u);
    EXPECT_GE(hitAt[0], centreLine());
    EXPECT_LT(lastX, centreLine());
    EXPECT_EQ(hitting->parent(), nullptr);
    EXPECT_TRUE(screen->shurikens().empty());
    // The third request found no karma while the second star still flew; the fight is over in the frame
    // in which that star hit.
    runFight();
    const std::vector<std::uint64_t> throws = controller->framesOf(ScreenArena::ASKING_FOR_SHURIKEN_DATA);
    // The gaps are 55 and then 50. The request on frame 165 is the one that finds the karma used
    // up.
    EXPECT_THAT(throws, ElementsAre(60, 115, 165));
    ASSERT_GT(hitFrame, 165u);
    EXPECT_THAT(controller->framesOf(ScreenArena::FIGHT_OVER), ElementsAre(hitFrame));
}

TEST_F(ArenaScreen, PoisonTicksComeEveryEighteenFramesOnceATickFindsNoStarInFlight) {
    controller->karma = 0;
    // A single damaging tick puts one number on display, and the fight has to wait for it. The
    // later ticks bring 0 and show nothing.
    controller->poisonDamage = [](int tick) { return tick == 1 ? 3 : 0; };
    controller->start();
    runFight();
    const std::vector<std::uint64_t> ticks = controller->framesOf(ScreenArena::ASKING_FOR_POISON_TRIGGER);
    ASSERT_GT(ticks.size(), 3u);
    EXPECT_EQ(ticks[0], 60u);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        // With no karma there is never a star in flight, so the short interval applies from the
        // first tick on: 60, 78, 96 and so forth.
        EXPECT_EQ(ticks[i] - ticks[i - 1], 18u);
    }
    EXPECT_EQ(screen->currentPoisonTickFrames(), 18);
    // Only the one tick with damage showed a number; the fight ended once it had risen off the top.
    EXPECT_EQ(screen->poisonLabelLayer()->numChildren(), 0);
    EXPECT_THAT(controller->framesOf(ScreenArena::ASKING_FOR_SHURIKEN_DATA), ElementsAre(60));
    const std::uint64_t over = controller->framesOf(ScreenArena::FIGHT_OVER).at(0);
    EXPECT_GT(over, 60u + 100);
    EXPECT_FALSE(screen->isRunning());
    // Long enough for sixteen more ticks of 18 frames, so a screen still running after its end
    // would be noticed.
    step(300);
    EXPECT_EQ(controller->framesOf(ScreenArena::FIGHT_OVER).size(), 1u);
    EXPECT_EQ(controller->framesOf(ScreenArena::ASKING_FOR_POISON_TRIGGER).size(), ticks.size());
}

TEST_F(ArenaScreen, AfterTheKillLootIsAskedForEveryTenFramesAndCollectedAtTheBottom) {
    controller->karma = 5; // karma left when the monster dies is never thrown
    controller->misses = false;
    controller->lootToCome = 3;
    std::uint64_t killFrame = 0;
    controller->onHit = [&](const ShurikenHitEvent&) {
        killFrame = controller->fightFrame();
        screen->killMonster();
    };
    controller->start();
    runFight();
    ASSERT_GT(killFrame, 60u);
    // The second throw would be asked for on frame 115, so the kill has to come before it for the
    // single request below to prove anything.
    ASSERT_LT(killFrame, 115u);
    EXPECT_THAT(controller->framesOf(ScreenArena::ASKING_FOR_SHURIKEN_DATA), ElementsAre(60));
    // A kill on frame 90 would give requests on 100, 110 and 120, each bringing a coin, and on 130
    // the one that ends the loot.
    EXPECT_THAT(controller->framesOf(ScreenArena::ASKING_FOR_LOOT_TRIGGER),
                ElementsAre(killFrame + 10, killFrame + 20, killFrame + 30, killFrame + 40));
    // No poison ticks once the monster is dead.
    EXPECT_THAT(controller->framesOf(ScreenArena::ASKING_FOR_POISON_TRIGGER), ElementsAre(60));
    const std::vector<std::uint64_t> coins = controller->framesOf(ScreenArena::COIN_COLLECTED);
    ASSERT_EQ(coins.size(), 3u);
    EXPECT_THAT(controller->framesOf(ScreenArena::FIGHT_OVER), ElementsAre(coins.back()));
    EXPECT_TRUE(screen->lootItems().empty());
    EXPECT_EQ(screen->lootLayer()->numChildren(), 0);
}

TEST_F(ArenaScreen, AStarInFlightWhenTheMonsterDiesFliesOnToTheEdgeWithoutEffect) {
    controller->karma = 1;
    controller->misses = false;
    controller->start();
    // Two frames after the throw, with the star still well short of the monster; the kill is then
    // made directly instead of by a hit.
    step(62);
    ASSERT_EQ(screen->shurikens().size(), 1u);
    const auto star = screen->shurikens()[0];
    screen->killMonster();
    while (star->parent() != nullptr && controller->fightFrame() < 300) {
        step();
    }
    EXPECT_GE(star->x(), 640);
    // One move is 8 units, so a star taken away in the first frame beyond the edge cannot have
    // reached 648.
    EXPECT_LT(star->x(), 648);
    EXPECT_TRUE(controller->framesOf(ShurikenHitEvent::SHURIKEN_HIT).empty());
}

TEST_F(ArenaScreen, LabelsAndLootLeaveOneAFrameTheLastFirstAndTheFightWaitsForThem) {
    controller->karma = 0;
    controller->start();
    // Two critical numbers at the same height side by side, a coin and then grapes with the same start speed.
    chance.script({0.0, 0.5, 1.0, 0.5});
    screen->createCritDmgLabel(10);
    screen->createCritDmgLabel(20);
    chance.script({0.0, 0.5, 0.0, 0.5});
    screen->createLootItem(std::make_shared<CoinArenaItem>());
    screen->createLootItem(std::make_shared<GrapesArenaItem>());
    ASSERT_EQ(chance.scriptedLeft(), 0u);
    std::vector<std::pair<std::string, std::uint64_t>> gone;
    while (controller->framesOf(ScreenArena::FIGHT_OVER).empty() && controller->fightFrame() < 1000) {
        const auto labelsBefore = labelTexts();
        step();
        const auto labelsAfter = labelTexts();
        if (labelsAfter.size() < labelsBefore.size()) {
            for (const auto& text : labelsBefore) {
                if (std::find(labelsAfter.begin(), labelsAfter.end(), text) == labelsAfter.end()) {
                    gone.emplace_back(text, controller->fightFrame());
                }
            }
        }
    }
    ASSERT_EQ(gone.size(), 2u);
    EXPECT_EQ(gone[0].first, "20");
    EXPECT_EQ(gone[1].first, "10");
    EXPECT_EQ(gone[1].second, gone[0].second + 1);
    const auto grapes = controller->framesOf(ScreenArena::GRAPES_COLLECTED);
    const auto coins = controller->framesOf(ScreenArena::COIN_COLLECTED);
    ASSERT_EQ(grapes.size(), 1u);
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0], grapes[0] + 1);
    // Out of karma since frame 60, the fight went on until the last number had gone.
    EXPECT_GT(gone[1].second, coins[0]);
    EXPECT_THAT(controller->framesOf(ScreenArena::FIGHT_OVER), ElementsAre(gone[1].second));
}

// The rectangle a label's digits cover on the stage as drawn now.
engine::Rectangle drawnDigits(const DamageLabel& label, const engine::Stage& stage) {
    const engine::Label& text = *label.textLabel();
    return text.transformationMatrixTo(&stage).transformRect(text.textBounds());
}

TEST_F(ArenaScreen, ANumberIsMovedInFromTheRightEdgeSoThatItsDigitsAreWhollyOnTheScreen) {
    controller->start();
    const double w = stage().stageWidth();
    // Numbers start from whole units.
    const double monsterLeft = std::trunc(screen->monsterImage()->x());
    // The monster stands at the right edge; its longest numbers reach past it from the furthest spot.
    chance.script({0.999, 0.5});
    screen->createNormalDmgLabel(2147483647);
    chance.script({0.999, 0.5});
    screen->createCritDmgLabel(2147483647);
    screen->applayPoison(2147483647);
    // A short number well inside stays where the rules put it.
    chance.script({0.0, 0.5});
    screen->createNormalDmgLabel(7);
    ASSERT_EQ(chance.scriptedLeft(), 0u);
    const auto& labels = screen->labels();
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_DOUBLE_EQ(labels[3]->x(), monsterLeft - 10);

    // Checked as drawn, over the critical number's swell to one and a half times its size.
    double criticalRightmost = 0;
    for (int frame = 0; frame <= 10; ++frame) {
        for (const auto& label : labels) {
            const engine::Rectangle digits = drawnDigits(*label, stage());
            SCOPED_TRACE(testing::Message() << label->textLabel()->text() << " in frame " << frame);
            EXPECT_GT(digits.width, 0);
            EXPECT_GE(digits.x, 0);
            EXPECT_LE(digits.right(), w + 1e-9);
        }
        criticalRightmost = std::max(criticalRightmost, drawnDigits(*labels[1], stage()).right());
        step();
    }
    // At its largest the critical number ends at the edge: moved in no further than needed.
    EXPECT_NEAR(criticalRightmost, w, 1e-6);
}

TEST_F(ArenaScreen, ANumberThatWouldLandOnOneStillRisingIsNudgedUpByItsOwnHeight) {
    controller->start();
    // Three critical numbers on the same spot, then a normal one over the first.
    for (std::int32_t damage : {111, 222, 333}) {
        chance.script({0.5, 0.5});
        screen->createCritDmgLabel(damage);
    }
    const double monsterLeft = std::trunc(screen->monsterImage()->x());
    const double monsterTop = std::trunc(screen->monsterImage()->y());
    chance.script({1.0 / 6, 0.3}); // x = the monster's left edge, y = the critical numbers' spot
    screen->createNormalDmgLabel(44);
    ASSERT_EQ(chance.scriptedLeft(), 0u);
    const auto& labels = screen->labels();
    ASSERT_EQ(labels.size(), 4u);
    const double spotY = monsterTop - 170 + 0.5 * 130;
    EXPECT_DOUBLE_EQ(labels[0]->y(), spotY);
    EXPECT_DOUBLE_EQ(labels[1]->y(), spotY - labels[1]->footprint().height);
    EXPECT_DOUBLE_EQ(labels[2]->y(), spotY - 2 * labels[2]->footprint().height);
    for (const auto& label : labels) {
        EXPECT_NEAR(label->x(), monsterLeft, 1e-9); // only ever moved up
    }
    // The normal number climbs in steps of its own height until it covers none of the three.
    const double normalHeight = labels[3]->footprint().height;
    const double climbed = spotY - labels[3]->y();
    EXPECT_GT(climbed, 0);
    EXPECT_NEAR(std::fmod(climbed, normalHeight), 0, 1e-9);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const engine::Rectangle a = labels[i]->footprint(), b = labels[j]->footprint();
            EXPECT_TRUE(a.bottom() <= b.y || b.bottom() <= a.y || a.right() <= b.x || b.right() <= a.x)
                << labels[i]->textLabel()->text() << " covers " << labels[j]->textLabel()->text();
        }
    }

    // Once they have risen out of the way, a number lands on the spot itself again.
    step(60);
    chance.script({0.5, 0.5});
    screen->createCritDmgLabel(444);
    EXPECT_DOUBLE_EQ(screen->labels().back()->y(), spotY);
}

} // namespace
