#include "game/effects/EffectsFixture.h"

#include "game/view/components/tutorial/TutorialArrow.h"

#include <cmath>
#include <numbers>

using namespace game;

namespace {

class TutorialArrows : public gametest::EffectsFixture {
protected:
    std::shared_ptr<TutorialArrow> arrow = std::make_shared<TutorialArrow>();

    // Middle of the tip and of the tail in stage coordinates.
    engine::Point tip() const {
        const auto& image = *arrow->arrowImage();
        return arrow->localToGlobal({image.x() + image.width(), image.height() / 2});
    }
    engine::Point tail() const {
        const auto& image = *arrow->arrowImage();
        return arrow->localToGlobal({image.x(), image.height() / 2});
    }
};

TEST_F(TutorialArrows, TurnsAboutItsTipAndSwingsAlongItsOwnAxis) {
    EXPECT_DOUBLE_EQ(arrow->pivotX(), 70);
    EXPECT_DOUBLE_EQ(arrow->pivotY(), 32.5);
    stage().addChild(arrow);
    struct Case {
        double degrees;
        double dx, dy; // where the arrow points
    };
    const double h = std::numbers::sqrt2 / 2;
    const Case cases[] = {{0, 1, 0}, {90, 0, 1}, {-90, 0, -1}, {180, -1, 0}, {45, h, h}};
    const engine::Point anchor{300, 400};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        arrow->setPosition(anchor.x, anchor.y);
        arrow->setRotation(c.degrees * std::numbers::pi / 180);
        const auto expectTip = [&](double shortOfAnchor) {
            EXPECT_NEAR(tip().x, anchor.x - shortOfAnchor * c.dx, 1e-6);
            EXPECT_NEAR(tip().y, anchor.y - shortOfAnchor * c.dy, 1e-6);
            // The body lies behind the tip, the full length of the arrow away.
            EXPECT_NEAR(tail().x, tip().x - 70 * c.dx, 1e-6);
            EXPECT_NEAR(tail().y, tip().y - 70 * c.dy, 1e-6);
        };
        // Each case starts a full swing (72 frames) after the one before: back at the start.
        expectTip(20);
        step(18); // half way towards the anchor, easing in
        expectTip(17.5);
        step(18);
        expectTip(0);
        step(18); // half way back, easing out
        expectTip(17.5);
        step(18);
        expectTip(20);
    }
    EXPECT_TRUE(arrow->isMoving());
}

TEST_F(TutorialArrows, StopsForGoodWhenTakenOffTheStageOrWhenThePopUpLayerPurgesTheClock) {
    for (const bool offStage : {true, false}) {
        SCOPED_TRACE(offStage ? "taken off the stage" : "clock purged");
        arrow = std::make_shared<TutorialArrow>();
        stage().addChild(arrow);
        step(40); // on its way back
        EXPECT_EQ(arrow->direction(), -1);
        if (offStage) {
            arrow->removeFromParent();
            stage().addChild(arrow);
        } else {
            tweens.purge();
        }
        EXPECT_FALSE(arrow->isMoving());
        const double x = arrow->arrowImage()->x();
        step(200);
        EXPECT_EQ(arrow->arrowImage()->x(), x);
        arrow->removeFromParent();
    }
}

} // namespace
