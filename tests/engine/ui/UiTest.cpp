#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/ui/Button.h"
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
    stage->processTouch(2, TouchPhase::Began, 250, 250);
    stage->processTouch(2, TouchPhase::Ended, 60, 60);
    stage->tapStage(3);
    button->setEnabled(false);
    stage->processTouch(4, TouchPhase::Began, 60, 60);
    stage->processTouch(4, TouchPhase::Ended, 60, 60);
    EXPECT_EQ(triggered, 0);
}

TEST(ScreenNavigator, MakesANewScreenOnEveryShowAndAnnouncesIt) {
    ScreenNavigator nav;
    int made = 0, changes = 0;
    nav.addScreen("a", [&] {
        ++made;
        return std::make_shared<Sprite>();
    });
    nav.addScreen("b", [] { return std::make_shared<Sprite>(); });
    nav.addEventListener(DisplayEvents::CHANGE, [&](Event&) {
        ++changes;
        EXPECT_EQ(nav.numChildren(), 1);
    });
    auto first = nav.showScreen("a");
    nav.showScreen("b");
    auto again = nav.showScreen("a");
    EXPECT_EQ(made, 2);
    EXPECT_EQ(changes, 3);
    EXPECT_NE(first, again);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(nav.activeScreenID(), "a");
    EXPECT_EQ(nav.activeScreen(), again);
    EXPECT_THROW(nav.showScreen("missing"), std::invalid_argument);
}

} // namespace
