#include "game/effects/EffectsFixture.h"

#include "engine/render/RecordingRenderer.h"
#include "game/view/components/effects/DestroyCloudEffect.h"
#include "game/view/components/effects/MagicAppearEffectComponent.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace game;

namespace {

class ParticleEffects : public gametest::EffectsFixture {
protected:
    ParticleEffects() { stage().addChild(layer); }
    std::shared_ptr<engine::Sprite> layer = std::make_shared<engine::Sprite>();
};

TEST_F(ParticleEffects, CloudBurstScattersTenCloudsThatFadeOutTogetherInTwentyFrames) {
    // Speeds as each cloud is made: x roll, then y roll; floor(r × 3) steps from −0.5 to −1.5.
    std::vector<double> speedRolls(20, 0.5);
    speedRolls[0] = 0.0;
    speedRolls[1] = 0.99;
    random.script(speedRolls);
    // Positions, drawn from the last cloud to the first: x roll, then y roll.
    std::vector<double> positionRolls(20, 0.5);
    positionRolls[0] = 0.0;   // cloud 10, x
    positionRolls[1] = 0.999; // cloud 10, y
    random.script(positionRolls);

    auto burst = std::make_shared<DestroyCloudEffect>();
    const auto& items = burst->items();
    EXPECT_DOUBLE_EQ(items[0]->xSpeed(), -0.5);
    EXPECT_DOUBLE_EQ(items[0]->ySpeed(), -1.5);
    EXPECT_DOUBLE_EQ(items[1]->xSpeed(), -1);
    layer->addChild(burst);
    burst->setPosition(200, 300);
    step(5);
    EXPECT_FALSE(burst->isRunning()); // idle until started
    EXPECT_DOUBLE_EQ(items[0]->alpha(), 1);

    burst->startEffect();
    EXPECT_EQ(random.scriptedLeft(), 0u);
    ASSERT_EQ(burst->numChildren(), 10);
    for (int i = 0; i < 10; ++i) {
        const auto& item = items[static_cast<std::size_t>(i)];
        EXPECT_EQ(burst->getChildAt(9 - i), item); // stacking reversed
        EXPECT_GE(item->x(), -10);
        EXPECT_LT(item->x(), 10);
        EXPECT_GE(item->y(), -10);
        EXPECT_LT(item->y(), 10);
    }
    EXPECT_DOUBLE_EQ(items[9]->x(), -10);
    EXPECT_NEAR(items[9]->y(), 9.98, 1e-12);
    EXPECT_DOUBLE_EQ(items[0]->x(), 0);

    // What the clouds cover until they are half faded, frame by frame, is the extent given at the start,
    // and a cloud reaches each of its edges.
    const engine::Rectangle extent = burst->extentWhileShowing();
    engine::Rectangle covered;
    for (int frame = 0; frame <= 10; ++frame) {
        const engine::Rectangle now = burst->getBounds(burst.get());
        covered = covered.united(now);
        if (frame < 10) {
            step();
        }
    }
    EXPECT_NEAR(items[0]->alpha(), 0.5, 1e-9);
    EXPECT_NEAR(covered.x, extent.x, 1e-9);
    EXPECT_NEAR(covered.y, extent.y, 1e-9);
    EXPECT_NEAR(covered.right(), extent.right(), 1e-9);
    EXPECT_NEAR(covered.bottom(), extent.bottom(), 1e-9);

    step(9);
    EXPECT_EQ(burst->parent(), layer.get());
    EXPECT_EQ(burst->numChildren(), 10);
    EXPECT_NEAR(items[0]->alpha(), 0.05, 1e-9);
    EXPECT_NEAR(items[0]->scaleX(), 1.95, 1e-9);
    EXPECT_NEAR(items[0]->scaleY(), 1.95, 1e-9);
    EXPECT_NEAR(items[0]->x(), -9.5, 1e-9);
    EXPECT_NEAR(items[0]->y(), -28.5, 1e-9);
    step(); // frame 20: every cloud has faded out and the burst takes itself off
    EXPECT_EQ(burst->parent(), nullptr);
    EXPECT_EQ(burst->numChildren(), 0);
    EXPECT_FALSE(burst->isRunning());
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(ParticleEffects, GlitterSquaresGetTheirColourAndSpeedsFromTheRandomSource) {
    // A 12 × 11 area makes 2 × 2 squares, row by row.
    random.script({0.31, 0.5,  0.25,  0.4,   0.5,   0.1,          // white
                   0.3,  0.31, 0,     0,     0,     0,     0,     // light blue, slowest moves
                   0.3,  0.3,  0.999, 0.999, 0.999, 0.999, 0.999, // yellow, fastest moves
                   0.0,  0.0,  0,     0,     0,     0,     0});   // yellow
    // Squares are 5 wide and only whole ones are made: 12 / 5 and 11 / 5 both give 2. A first roll
    // above 0.3 makes a square white, which is why that row has one value fewer. Otherwise a
    // second roll decides, light blue above 0.3 and yellow at 0.3 or below. Five rolls for the
    // moves follow.
    auto glitter = std::make_shared<MagicAppearEffectComponent>(12, 11);
    EXPECT_EQ(random.scriptedLeft(), 0u);
    ASSERT_EQ(glitter->numSquares(), 4);
    const auto& squares = glitter->squares();
    const std::uint32_t colours[] = {0xFFFFFF, 0xB4F4FF, 0xEED354, 0xEED354};
    for (int i = 0; i < 4; ++i) {
        const MagicEffectQuad& q = *squares[static_cast<std::size_t>(i)];
        EXPECT_EQ(glitter->getChildAt(i).get(), &q);
        EXPECT_EQ(q.color(), colours[i]) << i;
        EXPECT_DOUBLE_EQ(q.quadWidth(), 5);
        EXPECT_DOUBLE_EQ(q.pivotX(), 2.5);
        EXPECT_DOUBLE_EQ(q.pivotY(), 2.5);
        EXPECT_DOUBLE_EQ(q.x(), (i % 2) * 5.0);
        EXPECT_DOUBLE_EQ(q.y(), (i / 2) * 5.0);
    }
    // A plain reference to a square that the glitter owns. It must not be used after frame 60,
    // when the glitter empties its list.
    const MagicEffectQuad& first = *squares[0];
    EXPECT_DOUBLE_EQ(first.xSpeed(), -0.5);
    EXPECT_DOUBLE_EQ(first.ySpeed(), -0.25);
    // The scale roll of 0.4 is multiplied by 0.025. The alpha speed has a base: a roll of 0 still
    // gives -0.015, and 0.5 gives -0.025, so no square stays fully opaque.
    EXPECT_DOUBLE_EQ(first.scaleSpeed(), -0.01);
    EXPECT_DOUBLE_EQ(first.alphaSpeed(), -0.025);
    EXPECT_DOUBLE_EQ(first.rotationSpeed(), -0.1);
    EXPECT_DOUBLE_EQ(squares[1]->alphaSpeed(), -0.015);

    layer->addChild(glitter);
    step();
    EXPECT_DOUBLE_EQ(first.x(), -0.5);
    EXPECT_DOUBLE_EQ(first.y(), -0.25);
    EXPECT_DOUBLE_EQ(first.scaleX(), 0.99);
    EXPECT_DOUBLE_EQ(first.scaleY(), 0.99);
    EXPECT_DOUBLE_EQ(first.alpha(), 0.975);
    EXPECT_DOUBLE_EQ(first.rotation(), -0.1);
    step(58); // frame 59, the last one that moves
    EXPECT_NEAR(first.x(), -29.5, 1e-9);
    // 59 × 0.015 = 0.885, so 0.115 of the alpha is left.
    EXPECT_NEAR(squares[1]->alpha(), 1 - 59 * 0.015, 1e-9);          // the slowest still faintly there
    EXPECT_EQ(squares[2]->alpha(), 0);                               // the fastest long gone, never below 0
    EXPECT_NEAR(squares[2]->scaleX(), 1 - 59 * 0.999 * 0.025, 1e-9); // shrunk through zero, mirrored
}

// A square shows as the art's sparkle, not as a square: two thin diamonds crossed at right angles, in its
// colour, reaching past its own corners.
TEST_F(ParticleEffects, AGlitterSquareIsDrawnAsAFourPointedSparkleInItsColour) {
    MagicEffectQuad square(5, 5, MagicAppearEffectComponent::LIGHT_BLUE);
    engine::RecordingRenderer renderer;
    renderer.beginFrame(0);
    square.draw(renderer, engine::Matrix{1, 0, 0, 1, 100, 200}, 0.5);
    renderer.endFrame();
    ASSERT_EQ(renderer.quads().size(), 2u);
    const double reach = 2.5 * MagicEffectQuad::SPARKLE_REACH;
    EXPECT_GT(reach, 2.5 * std::sqrt(2.0)); // its points lie beyond the square's corners
    std::vector<bool> upright;
    for (const auto& quad : renderer.quads()) {
        EXPECT_EQ(quad.texture, nullptr);
        std::vector<double> along, across;
        for (const engine::Vertex& v : quad.corners) {
            EXPECT_EQ((v.r << 16) | (v.g << 8) | v.b, MagicAppearEffectComponent::LIGHT_BLUE);
            EXPECT_EQ(v.a, 128);
            const double dx = v.x - 102.5, dy = v.y - 202.5;
            // Every corner lies on one of the two axes through the centre.
            EXPECT_NEAR(std::min(std::abs(dx), std::abs(dy)), 0, 1e-4);
            (std::abs(dy) > std::abs(dx) ? along : across).push_back(std::hypot(dx, dy));
        }
        ASSERT_EQ(along.size(), 2u);
        ASSERT_EQ(across.size(), 2u);
        const bool tall = along[0] > across[0];
        upright.push_back(tall);
        for (double d : tall ? along : across) {
            EXPECT_NEAR(d, reach, 1e-4);
        }
        for (double d : tall ? across : along) {
            EXPECT_NEAR(d, reach * MagicEffectQuad::SPARKLE_WAIST, 1e-4);
        }
    }
    EXPECT_NE(upright[0], upright[1]); // one tall, one wide
}

TEST_F(ParticleEffects, GlitterTakesItselfOffAfterSixtyFramesWhateverItsSize) {
    struct Case {
        double width, height;
        int squares;
    };
    // Whole squares again: 405 / 5 = 81 across and 60 / 5 = 12 down make 972. A side under 5, zero
    // or negative makes none, yet the glitter still stays for its sixty frames, because it counts
    // frames and not squares.
    const Case cases[] = {{405, 60, 972}, {4.9, 100, 0}, {100, 4.9, 0}, {0, 0, 0}, {-20, 30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        auto glitter = std::make_shared<MagicAppearEffectComponent>(c.width, c.height);
        EXPECT_EQ(glitter->numSquares(), c.squares);
        EXPECT_EQ(glitter->numChildren(), c.squares);
        layer->addChild(glitter);
        step(59);
        EXPECT_EQ(glitter->parent(), layer.get());
        EXPECT_EQ(glitter->frameCounter(), 59);
        step();
        EXPECT_EQ(glitter->parent(), nullptr);
        EXPECT_EQ(glitter->numChildren(), 0);
        EXPECT_TRUE(glitter->squares().empty());
        EXPECT_FALSE(glitter->isRunning());
        // A handler still attached would push the counter to 61.
        step(); // nothing runs any more
        EXPECT_EQ(glitter->frameCounter(), 60);
    }
}

} // namespace
