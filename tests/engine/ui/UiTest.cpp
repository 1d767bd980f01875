/*
 * Drives a Button with stage touches and with a resting pointer, and a ScreenNavigator with named
 * screen factories. Touches enter at the stage and reach the button from there; the result shows
 * in which of its two quads is visible and in the count of TRIGGERED events. The hover test
 * compares what a rendered frame draws, since the light is an extra quad over the up look.
 */
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHover.h"
#include "engine/ui/ScreenNavigator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

class ButtonTouches : public ::testing::Test {
protected:
    void SetUp() override {
        stage = std::make_shared<Stage>(300, 300);
        up = std::make_shared<Quad>(100, 50);
        down = std::make_shared<Quad>(100, 50);
        button = std::make_shared<Button>(up, down);
        // The button covers 50 to 150 across and 50 to 100 down; the touch points in the tests
        // rely on this.
        button->setPosition(50, 50);
        stage->addChild(button);
        button->addEventListener(DisplayEvents::TRIGGERED, [this](Event&) { ++triggered; });
    }
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Quad> up, down;
    std::shared_ptr<Button> button;
    int triggered = 0;
};

TEST_F(ButtonTouches, ActsWhenATouchThatBeganOnItEndsOnIt) {
    stage->processTouch(1, TouchPhase::Began, 60, 60);
    EXPECT_TRUE(button->isDown());
    EXPECT_TRUE(down->visible());
    EXPECT_FALSE(up->visible());
    EXPECT_EQ(triggered, 0); // not on began
    // (140, 90) is far from where the touch began but still inside the button, so the press
    // counts.
    stage->processTouch(1, TouchPhase::Ended, 140, 90);
    EXPECT_EQ(triggered, 1);
    EXPECT_FALSE(button->isDown());
    EXPECT_TRUE(up->visible());
}

TEST_F(ButtonTouches, DoesNotActForTouchesThatLeaveOrBeganElsewhere) {
    stage->processTouch(1, TouchPhase::Began, 60, 60);
    stage->processTouch(1, TouchPhase::Moved, 250, 250);
    EXPECT_FALSE(button->isDown()); // shows up while the finger is off it
    stage->processTouch(1, TouchPhase::Ended, 250, 250);
    // Touch 2 is the reverse of touch 1: it ends on the button but began off it.
    stage->processTouch(2, TouchPhase::Began, 250, 250);
    stage->processTouch(2, TouchPhase::Ended, 60, 60);
    stage->tapStage(3);
    button->setEnabled(false);
    stage->processTouch(4, TouchPhase::Began, 60, 60);
    stage->processTouch(4, TouchPhase::Ended, 60, 60);
    EXPECT_EQ(triggered, 0);
}

// What one frame draws: each quad's alpha and how it is blended.
std::vector<std::pair<int, BlendMode>> drawn(const Stage& stage) {
    RecordingRenderer renderer;
    stage.render(renderer);
    std::vector<std::pair<int, BlendMode>> quads;
    for (const auto& q : renderer.quads()) {
        // One corner stands for the whole quad, so differing corner alphas would not show here.
        quads.emplace_back(q.corners[0].a, q.blend);
    }
    return quads;
}

TEST_F(ButtonTouches, APointerRestingOnItLightsItUntilItIsHeldCoveredDisabledOrLeft) {
    using Quads = std::vector<std::pair<int, BlendMode>>;
    const Quads plain{{255, BlendMode::Normal}};
    // The light's alpha is 0.22 * 255 = 56.1, drawn as 56.
    const Quads lit{{255, BlendMode::Normal}, {56, BlendMode::Add}}; // the up look again, adding 22 %
    PointerHover hover;
    hover.update(*stage, Point{60, 60});
    EXPECT_EQ(hover.button(), button.get());
    EXPECT_EQ(drawn(*stage), lit);

    stage->processTouch(1, TouchPhase::Began, 60, 60); // held: the down look, not lit
    EXPECT_EQ(drawn(*stage), plain);
    stage->processTouch(1, TouchPhase::Ended, 60, 60);
    EXPECT_EQ(drawn(*stage), lit);

    button->setEnabled(false);
    // Disabling alone puts the light out, before the hover is updated again.
    EXPECT_EQ(drawn(*stage), plain);
    hover.update(*stage, Point{60, 60});
    EXPECT_EQ(hover.button(), nullptr); // a disabled button is not pointed at
    button->setEnabled(true);

    auto cover = std::make_shared<Quad>(300, 300); // a pop-up's backdrop over it
    stage->addChild(cover);
    hover.update(*stage, Point{60, 60});
    EXPECT_EQ(hover.button(), nullptr);
    stage->removeChild(cover.get());

    hover.update(*stage, Point{60, 60});
    EXPECT_TRUE(button->isHovered());
    hover.update(*stage, Point{250, 250}); // moved off
    EXPECT_FALSE(button->isHovered());
    hover.update(*stage, Point{60, 60});
    hover.update(*stage, std::nullopt); // left the window
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(drawn(*stage), plain);
}

TEST(ScreenNavigator, MakesANewScreenOnEveryShowAndAnnouncesIt) {
    ScreenNavigator nav;
    int made = 0, changes = 0;
    nav.addScreen("a", [&] {
        ++made;
        return std::make_shared<Sprite>();
    });
    nav.addScreen("b", [] { return std::make_shared<Sprite>(); });
    // Exactly one child at the time of the event means the old screen is already removed and the
    // new one already added.
    nav.addEventListener(DisplayEvents::CHANGE, [&](Event&) {
        ++changes;
        EXPECT_EQ(nav.numChildren(), 1);
    });
    auto first = nav.showScreen("a");
    nav.showScreen("b");
    auto again = nav.showScreen("a");
    // Only the factory of "a" counts, so three shows give two makes but three changes.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(changes, 3);
    // The test still holds the first screen, so the new one cannot have been given the same
    // address.
    EXPECT_NE(first, again);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(nav.activeScreenID(), "a");
    EXPECT_EQ(nav.activeScreen(), again);
    EXPECT_THROW(nav.showScreen("missing"), std::invalid_argument);
}

} // namespace
