/*
 * Pins down the motion of the arena's damage numbers, poison puff and loot, frame by frame.
 * Scripted rolls fix start places and speeds, so the expected values can be worked out by hand.
 * Labels and loot move only when a test calls moveAnimation(), while the poison puff runs on the
 * fixture's logic frames and needs step(). A piece must draw its rolls in the expected order: one
 * roll more or less shifts the values that follow it.
 */
#include "game/effects/EffectsFixture.h"

#include "game/view/components/arena/CoinArenaItem.h"
#include "game/view/components/arena/CriticalDamageLabel.h"
#include "game/view/components/arena/GrapesArenaItem.h"
#include "game/view/components/arena/NormalDamageLabel.h"
#include "game/view/components/arena/PoisonCloudEffect.h"
#include "game/view/components/arena/PoisonDamageLabel.h"
#include "game/view/theme/CustomTheme.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace game;

namespace {

// The effects fixture with the arena's pictures drawn too and a layer on the stage for the pieces.
class ArenaEffects : public gametest::EffectsFixture {
protected:
    // The base constructor has already loaded its own pictures and moved the timers on, so this
    // second load continues from timers.now() + 1 instead of starting at 1 again. The limit of
    // 2000 is a point on that same clock, not a number of further milliseconds.
    ArenaEffects() {
        TextureManager& textures = TextureManager::getInstance();
        for (const ArtClass* art : {&art::GoldIcon, &art::GrapesIcon, &art::PoisonCloud}) {
            textures.registerTexture(*art);
        }
        bool loaded = false;
        textures.load([&] { loaded = true; });
        for (double ms = timers.now() + 1; !loaded && ms < 2000; ++ms) {
            timers.advanceTo(ms);
        }
        EXPECT_TRUE(loaded);
        stage().addChild(layer);
    }

    std::shared_ptr<engine::Sprite> layer = std::make_shared<engine::Sprite>();
};

TEST_F(ArenaEffects, DamageNumbersStartAroundTheirAnchorInTheirOwnStyle) {
    struct Case {
        const char* kind;
        double rx, ry;
        double x, y;
    };
    // Anchor (300, 500): the monster's left edge and top (its centre x for poison).
    const Case cases[] = {
        {"normal", 0, 0, 290, 380},     {"normal", 0.5, 0.5, 320, 405},
        {"critical", 0, 0, 230, 330},   {"critical", 0.5, 0.999, 300, 330 + 0.999 * 130},
        {"poison", 0.3, 0.3, 175, 430}, // no roll for its place
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.rx << " " << c.ry);
        // The x roll comes before the y roll. The normal places fit x = 290 + 60 rx and y = 380 +
        // 50 ry, so two rolls of 0.5 give (320, 405). The critical ones fit x = 230 + 140 rx and y
        // = 330 + 130 ry, a wider spread that begins further up and to the left.
        random.script({c.rx, c.ry});
        std::shared_ptr<DamageLabel> label;
        const char* style = nullptr;
        if (c.kind == std::string("normal")) {
            label = std::make_shared<NormalDamageLabel>(1234, 300, 500);
            style = CustomTheme::NORMAL_DMG_LABEL;
        } else if (c.kind == std::string("critical")) {
            label = std::make_shared<CriticalDamageLabel>(1234, 300, 500);
            style = CustomTheme::CRITICAL_DMG_LABEL;
        } else {
            label = std::make_shared<PoisonDamageLabel>(1234, 300, 500);
            style = CustomTheme::POISON_DMG_LABEL;
        }
        EXPECT_DOUBLE_EQ(label->x(), c.x);
        EXPECT_DOUBLE_EQ(label->y(), c.y);
        EXPECT_EQ(label->textLabel()->text(), "1234");
        EXPECT_THAT(label->textLabel()->styleNameList(), ::testing::ElementsAre(style));
        EXPECT_EQ(label->textLabel()->parent(), label.get());
        // Scripted rolls queue up, so one left over from this case would be taken as the first
        // roll of the next and move its label.
        while (random.scriptedLeft() > 0) {
            random.next();
        }
    }
    // Numbers are shown in full, never abbreviated.
    EXPECT_EQ(NormalDamageLabel(2147483647, 0, 0).textLabel()->text(), "2147483647");
    EXPECT_EQ(PoisonDamageLabel(10000, 0, 0).textLabel()->text(), "10000");
}

TEST_F(ArenaEffects, TheThemeDrawsThePoisonNumberCentredOnItsAnchor) {
    // The theme is made on the layer before the labels join it; the text renderers asserted below
    // have to be there as soon as the labels are added.
    CustomTheme theme(layer, display.renderer());
    auto poison = std::make_shared<PoisonDamageLabel>(77, 300, 500);
    auto normal = std::make_shared<NormalDamageLabel>(77, 300, 500);
    layer->addChild(poison);
    layer->addChild(normal);
    ASSERT_NE(poison->textLabel()->textRenderer(), nullptr);
    ASSERT_NE(normal->textLabel()->textRenderer(), nullptr);
    const engine::Rectangle text = poison->textLabel()->textBounds();
    EXPECT_GT(text.width, 0);
    // The label itself stays at x = 175, so the text has to be centred 125 to its right, the
    // middle of a box 250 wide: 175 + 125 = 300. Half a pixel is allowed for the measured text
    // width.
    EXPECT_NEAR(poison->x() + text.x + text.width / 2, 300, 0.5);
    EXPECT_NEAR(normal->textLabel()->textBounds().x, 0, 0.5);
}

TEST_F(ArenaEffects, ANormalNumberRisesFasterEachFrameAndReachesTheTopFrom700InAHundredFrames) {
    NormalDamageLabel label(5, 0, 0);
    label.setY(700);
    for (int t = 1; t <= 99; ++t) {
        label.moveAnimation();
        ASSERT_GT(label.y(), 0) << t;
    }
    // Frame t rises by 2 + 0.1 t, which adds up to 2n + 0.05 n (n + 1) after n frames. For n = 99
    // that is 198 + 495 = 693, leaving y at 7. Frame 100 rises by 12 and ends at -5, past the top.
    EXPECT_NEAR(label.y(), 700 - (2 * 99 + 0.05 * 99 * 100), 1e-9);
    label.moveAnimation();
    EXPECT_LE(label.y(), 0);
    EXPECT_NEAR(label.currentSpeed(), 12, 1e-9);

    // The base label rises at a steady 8.
    DamageLabel plain(5, CustomTheme::NORMAL_DMG_LABEL);
    plain.setY(100);
    plain.moveAnimation();
    plain.moveAnimation();
    EXPECT_DOUBLE_EQ(plain.y(), 84);
}

TEST_F(ArenaEffects, ACriticalNumberSwellsAndShrinksInPlaceForTenFramesThenRises) {
    // Fixes the start place; the test then compares against the x and y read back from the label,
    // so it does not depend on the spread.
    random.script({0.5, 0.5});
    CriticalDamageLabel label(99, 300, 500);
    const double x = label.x();
    const double y = label.y();
    // Five steps of 0.1 up and five down. The peak of 1.5 is shown once, on frame 5, and frame 10
    // is already back at 1.0, so the rise can begin on frame 11.
    const double scales[] = {1.1, 1.2, 1.3, 1.4, 1.5, 1.4, 1.3, 1.2, 1.1, 1.0};
    for (int frame = 0; frame < 10; ++frame) {
        label.moveAnimation();
        SCOPED_TRACE(frame + 1);
        EXPECT_NEAR(label.scaleX(), scales[frame], 1e-9);
        EXPECT_NEAR(label.scaleY(), scales[frame], 1e-9);
        EXPECT_DOUBLE_EQ(label.x(), x);
        EXPECT_DOUBLE_EQ(label.y(), y);
    }
    EXPECT_DOUBLE_EQ(label.scaleX(), 1); // exactly back to its size
    EXPECT_DOUBLE_EQ(label.pivotX(), 0); // scaled about its top-left corner
    EXPECT_DOUBLE_EQ(label.pivotY(), 0);
    EXPECT_EQ(label.phase(), CriticalDamageLabel::Phase::Rise);
    label.moveAnimation();
    // The first rising frame already includes a speed-up of 0.05: it moves 1.05 and the next one
    // 1.1, so the label is 2.15 higher after two.
    EXPECT_NEAR(label.y(), y - 1.05, 1e-9);
    label.moveAnimation();
    EXPECT_NEAR(label.y(), y - 1.05 - 1.1, 1e-9);
    EXPECT_DOUBLE_EQ(label.scaleX(), 1);
}

TEST_F(ArenaEffects, APoisonNumberFadesInAndRisesWithAPuffBehindItThatEndsAfterFiftyFrames) {
    auto label = std::make_shared<PoisonDamageLabel>(12, 300, 500);
    const auto& cloud = label->cloudEffect();
    ASSERT_EQ(label->numChildren(), 2);
    EXPECT_EQ(label->getChildAt(0), cloud); // behind the text
    EXPECT_DOUBLE_EQ(cloud->x(), 120);
    EXPECT_DOUBLE_EQ(cloud->y(), 7);
    EXPECT_TRUE(cloud->isRunning());
    EXPECT_DOUBLE_EQ(label->textLabel()->boxWidth(), 250);
    // Only the text starts half transparent. The label's own alpha stays 1, because it would
    // multiply into the puff, which is a child of the same label.
    EXPECT_DOUBLE_EQ(label->textLabel()->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(label->alpha(), 1);

    // The puff gets its frames from the stage, so the label has to be on the layer before step()
    // can move it.
    layer->addChild(label);
    const double y0 = label->y();
    double rise = 0;
    for (int frame = 1; frame <= 50; ++frame) {
        label->moveAnimation();
        step(); // the puff runs on its own frame handler
        // The speed grows before the move, so frame 1 rises 1.04 and frame 50 rises 3, in all 50 +
        // 0.04 × 1275 = 101. The text gains 0.05 alpha a frame from 0.5, reaches 1 on frame 10 and
        // is held there.
        rise += 1 + 0.04 * frame;
        SCOPED_TRACE(frame);
        ASSERT_NEAR(label->y(), y0 - rise, 1e-9);
        ASSERT_NEAR(label->textLabel()->alpha(), std::min(0.5 + 0.05 * frame, 1.0), 1e-9);
        if (frame < 50) {
            ASSERT_EQ(cloud->parent(), label.get());
        }
    }
    EXPECT_EQ(cloud->parent(), nullptr);
    EXPECT_FALSE(cloud->isRunning());
    ASSERT_EQ(label->numChildren(), 1);
    EXPECT_EQ(label->getChildAt(0), label->textLabel());
}

TEST_F(ArenaEffects, PoisonCloudsDriftGrowAndFadeOutTogether) {
    // Speeds as each cloud is made (x roll, then y roll: floor(r × 3) steps of 0.5 from -0.5), then the
    // places, cloud by cloud (x, then y).
    std::vector<double> rolls = {0.0, 0.34, 0.99, 0.5};
    // Eight clouds take two speed rolls each, so the first 16 values are speeds and the next 16
    // are places. A roll of 0.5 means speed 0 and place 0. For the first two clouds, 0.34 gives
    // floor(1.02) = 1 step, speed 0, and 0.99 gives floor(2.97) = 2 steps, speed 0.5.
    rolls.resize(16, 0.5);
    rolls.insert(rolls.end(), {0.0, 0.999});
    rolls.resize(32, 0.5);
    random.script(rolls);
    auto puff = std::make_shared<PoisonCloudEffect>();
    const auto& items = puff->items();
    ASSERT_EQ(puff->numChildren(), 8);
    EXPECT_DOUBLE_EQ(items[0]->xSpeed(), -0.5);
    EXPECT_DOUBLE_EQ(items[0]->ySpeed(), 0);
    EXPECT_DOUBLE_EQ(items[1]->xSpeed(), 0.5);
    EXPECT_DOUBLE_EQ(items[1]->ySpeed(), 0);
    layer->addChild(puff);
    step(3);
    EXPECT_FALSE(puff->isRunning()); // idle until started
    EXPECT_DOUBLE_EQ(items[0]->alpha(), 1);

    // Places are rolled here, not in the constructor. If the second call rolled again, it would
    // draw seeded values, since the script is used up, and the first cloud would no longer be at x
    // = -10.
    puff->startEffect();
    puff->startEffect(); // puffs once only
    EXPECT_EQ(random.scriptedLeft(), 0u);
    // A place is -10 + 20 r on each axis: roll 0 gives -10 and roll 0.999 gives 9.98.
    EXPECT_DOUBLE_EQ(items[0]->x(), -10);
    EXPECT_NEAR(items[0]->y(), 9.98, 1e-12);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(puff->getChildAt(i), items[static_cast<std::size_t>(i)]);
    }

    step(49);
    EXPECT_EQ(puff->numChildren(), 8);
    // Each frame takes 0.02 off the alpha and adds 0.03 to the scale, so after 49 frames 0.02 is
    // left and the cloud is 2.47 times its size. The 50th frame brings the alpha to 0.
    EXPECT_NEAR(items[0]->alpha(), 0.02, 1e-9);
    EXPECT_NEAR(items[0]->scaleX(), 1 + 49 * 0.03, 1e-9);
    EXPECT_NEAR(items[0]->scaleY(), 1 + 49 * 0.03, 1e-9);
    EXPECT_NEAR(items[0]->x(), -10 - 49 * 0.5, 1e-9);
    EXPECT_NEAR(items[0]->y(), 9.98, 1e-9);
    EXPECT_NEAR(items[1]->x(), 24.5, 1e-9);
    step(); // frame 50: every cloud has faded out and the puff takes itself off
    EXPECT_EQ(puff->numChildren(), 0);
    EXPECT_EQ(puff->parent(), nullptr);
    EXPECT_FALSE(puff->isRunning());
}

TEST_F(ArenaEffects, LootSpringsWithSpeedsFromItsRollsAndFallsUnderGravity) {
    struct Case {
        const char* kind;
        int direction;
        double ry, rx;
        double ySpeed, xSpeed;
    };
    // The y roll is drawn first: ySpeed = -9 + 6 ry. The x roll gives a size of 1 + 4 rx, pointing
    // left for coins and for grapes with direction -1, right for direction 1. The 0 in the coin
    // rows is a filler, as coins take no direction.
    const Case cases[] = {
        {"coin", 0, 0, 0, -9, -1},
        {"coin", 0, 0.5, 0.5, -6, -3},
        {"coin", 0, 0.999, 0.999, -9 + 0.999 * 6, -1 - 0.999 * 4},
        {"grapes", -1, 0, 0, -9, -1},
        {"grapes", -1, 0.25, 0.75, -7.5, -4},
        {"grapes", 1, 0.5, 0.5, -6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.direction << " " << c.ry << " " << c.rx);
        std::shared_ptr<BaseLootArenaItem> item;
        if (c.kind == std::string("coin")) {
            item = std::make_shared<CoinArenaItem>();
            EXPECT_EQ(item->lootKind(), LootUtil::ArenaLootKind::Coin);
        } else {
            item = c.direction == -1 ? std::make_shared<GrapesArenaItem>()
                                     : std::make_shared<GrapesArenaItem>(1);
            EXPECT_EQ(item->lootKind(), LootUtil::ArenaLootKind::Grapes);
        }
        random.script({c.ry, c.rx});
        item->setUpItem(960, 400, 300);
        EXPECT_EQ(random.scriptedLeft(), 0u);
        EXPECT_EQ(item->currentStageHeight(), 960);
        EXPECT_DOUBLE_EQ(item->x(), 400);
        EXPECT_DOUBLE_EQ(item->y(), 300);
        EXPECT_NEAR(item->currentYSpeed(), c.ySpeed, 1e-12);
        EXPECT_NEAR(item->currentXSpeed(), c.xSpeed, 1e-12);
        // For the first coin, -9 becomes -8.6 before the move, so y goes from 300 to 291.4 and x
        // from 400 to 399. Moving first would give 291.
        item->moveAnimation();
        EXPECT_NEAR(item->currentYSpeed(), c.ySpeed + 0.4, 1e-12);
        EXPECT_NEAR(item->y(), 300 + c.ySpeed + 0.4, 1e-9); // gravity first, then the move
        EXPECT_NEAR(item->x(), 400 + c.xSpeed, 1e-9);
    }
}

TEST_F(ArenaEffects, ACoinAtFullSpeedRisesTwentyTwoFramesThenFallsOffTheBottom) {
    CoinArenaItem coin;
    EXPECT_DOUBLE_EQ(coin.pivotX(), 0); // placed by its top-left corner
    random.script({0, 0});
    coin.setUpItem(960, 500, 400);
    double last = coin.y();
    // After t frames the vertical speed is -9 + 0.4 t. It is still -0.2 on frame 22 and turns to
    // 0.2 on frame 23, the first frame that falls.
    for (int frame = 1; frame <= 22; ++frame) {
        coin.moveAnimation();
        ASSERT_LT(coin.y(), last) << frame;
        last = coin.y();
    }
    coin.moveAnimation();
    EXPECT_GT(coin.y(), last);
    // The 23 frames already played count too. At t = 79 the coin is at 953 and at t = 80 at 976,
    // so the edge of 960 is first passed on frame 80.
    const int framesToBottom = 23 + [&] {
        int n = 0;
        while (coin.y() < coin.currentStageHeight()) {
            coin.moveAnimation();
            ++n;
        }
        return n;
    }();
    // 400 - 9t + 0.2 t (t + 1) >= 960 first at t = 80.
    EXPECT_EQ(framesToBottom, 80);
    EXPECT_DOUBLE_EQ(coin.rotation(), 0);
}

TEST_F(ArenaEffects, GrapesSpinAboutTheirCentre) {
    auto grapes = std::make_shared<GrapesArenaItem>();
    layer->addChild(grapes);
    EXPECT_EQ(grapes->flyDirection(), -1);
    random.script({0.5, 0.5});
    grapes->setUpItem(960, 200, 300);
    const engine::Rectangle b = grapes->getBounds(layer.get());
    EXPECT_NEAR(b.x + b.width / 2, 200, 1e-9);
    EXPECT_NEAR(b.y + b.height / 2, 300, 1e-9);
    for (int frame = 1; frame <= 3; ++frame) {
        grapes->moveAnimation();
    }
    // Each moveAnimation() turns the grapes by 0.1 radians. Turning enlarges the bounding box, but
    // with the pivot in the centre the middle of the box stays on x and y, which the checks below
    // rely on.
    EXPECT_NEAR(grapes->rotation(), 0.3, 1e-12);
    const engine::Rectangle turned = grapes->getBounds(layer.get());
    EXPECT_NEAR(turned.x + turned.width / 2, grapes->x(), 1e-9);
    EXPECT_NEAR(turned.y + turned.height / 2, grapes->y(), 1e-9);
}

} // namespace
