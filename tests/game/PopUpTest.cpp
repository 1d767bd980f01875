/*
 * Drives the running game through its notifications to check how pop-ups open, slide in, block
 * each other and close, and how the loading pop-up reports progress. In the PopUps tests a config
 * built by makeConfig goes out through show(), frames are then stepped by hand, and the result is
 * read from the presenter, the hub and the pop-up itself. A spy mediator records the notifications
 * that closing sends. Spies are registered before start(), so they also hear what is sent while
 * the game loads.
 */
#include "art/ArtClasses.h"
#include "game/GameFixture.h"

#include "engine/animation/Tween.h"
#include "engine/display/Quad.h"
#include "game/mediators/PopUpMediator.h"
#include "game/mediators/popups/PopUpBaseMediator.h"
#include "game/view/popup/BasePopUp.h"
#include "game/view/popup/PopUpConfig.h"

#include <gmock/gmock.h>

using namespace game;
using ::testing::ElementsAre;

namespace {

class TestPopUp : public BasePopUp {
public:
    // Only counts the calls, so a test can tell an end that was not announced (0) from one
    // announced once (1) or repeatedly.
    void showingAnimationEnded() override { ++animationEnded; }
    int animationEnded = 0;
};

// Its registration starts a tween of its own, as a pop-up's mediator may (an arrow on the pop-up).
class TestPopUpMediator : public PopUpBaseMediator {
public:
    TestPopUpMediator(const std::string& name, std::shared_ptr<TestPopUp> view)
        : PopUpBaseMediator(name, view) {}
    void onRegister() override {
        PopUpBaseMediator::onRegister();
        marker = std::make_shared<engine::Quad>(10, 10);
        auto tween = std::make_shared<engine::Tween>(marker, 1.0);
        // The lambdas hold a raw pointer, so the quad has to live as long as the tween runs; the
        // marker member keeps it alive along with the mediator.
        engine::Quad* m = marker.get();
        tween->animate([m] { return m->x(); }, [m](double x) { m->setX(x); }, 100);
        ApplicationFacade::getInstance().services().tweens.add(tween);
        last = this;
    }
    std::shared_ptr<engine::Quad> marker;
    // Overwritten by each registration and not cleared afterwards, so read it only while the
    // pop-up of that mediator is still open.
    static inline TestPopUpMediator* last = nullptr;
};

class PopUps : public gametest::GameFixture {
protected:
    void SetUp() override {
        spy = spyOn({"AFTER_CLOSE"});
        start();
        // By the time the main menu is registered the loading pop-up has closed, so each test
        // begins with no pop-up open.
        stepUntil([&] { return hub().hasMediator("ScreenMainMenue"); }, 30);
        presenter = std::dynamic_pointer_cast<PopUpMediator>(hub().retrieveMediator(PopUpMediator::NAME));
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use presenter without checking it.
        ASSERT_TRUE(presenter);
    }
    // The id doubles as the title and as the name under which the tests look up the pop-up's
    // mediator in the hub. Without closeName the config names no notification to post on closing.
    PopUpConfigPtr makeConfig(const std::string& id, std::optional<std::string> closeName = std::nullopt) {
        auto config = std::make_shared<PopUpConfig>();
        config->setPopUpId(id);
        auto popUp = std::make_shared<TestPopUp>();
        popUp->setTitel(id);
        config->setPopUpInstance(popUp);
        config->setMediator(PopUpConfig::mediatorOf<TestPopUp, TestPopUpMediator>());
        config->setCloseNotificationName(std::move(closeName));
        // An arbitrary value that the close button test expects back as the notification's body.
        config->setCloseNotificationObject(7);
        return config;
    }
    // The cast is valid only for configs from makeConfig, whose instance is a TestPopUp.
    TestPopUp& popUpOf(const PopUpConfigPtr& c) { return static_cast<TestPopUp&>(*c->popUpInstance()); }
    void show(const PopUpConfigPtr& c) { hub().sendNotification(ApplicationFacade::SHOW_POP_UP, c); }
    std::shared_ptr<gametest::SpyMediator> spy;
    std::shared_ptr<PopUpMediator> presenter;
};

TEST_F(PopUps, ASecondRequestWhileOneIsOpenIsDroppedForGood) {
    const auto first = makeConfig("FirstPopUp");
    const auto second = makeConfig("SecondPopUp");
    show(first);
    show(second);
    EXPECT_EQ(presenter->activePopUp(), first->popUpInstance());
    EXPECT_TRUE(hub().hasMediator("FirstPopUp"));
    EXPECT_FALSE(hub().hasMediator("SecondPopUp"));
    EXPECT_EQ(second->popUpInstance()->parent(), nullptr);
    EXPECT_TRUE(log.contains("popup FirstPopUp shown"));
    EXPECT_TRUE(log.contains("popup SecondPopUp dropped"));
    // Closing the first pop-up and running 60 frames gives a queued second one the chance to
    // appear.
    hub().sendNotification(ApplicationFacade::CLOSE_THIS_POP_UP);
    step(60);
    EXPECT_EQ(second->popUpInstance()->parent(), nullptr); // never queued
}

TEST_F(PopUps, SlideInFromAboveWithOvershootThenAnnouncesItsEnd) {
    const auto c = makeConfig("SlidePopUp");
    show(c);
    TestPopUp& p = popUpOf(c);
    // The resting place is centred and cut to whole pixels: a pop-up 301 high on a stage 800 high
    // would rest at 249, not 249.5.
    const double targetY = std::trunc(stage().stageHeight() / 2 - p.height() / 2);
    EXPECT_DOUBLE_EQ(p.x(), std::trunc(stage().stageWidth() / 2 - p.width() / 2));
    EXPECT_DOUBLE_EQ(p.y(), -p.height());
    // y grows downwards, so the largest y is the lowest point reached.
    double lowest = p.y();
    for (int i = 0; i < 41; ++i) {
        step();
        lowest = std::max(lowest, p.y());
    }
    EXPECT_GT(lowest, targetY); // eased past the target and back
    // Not announced after 41 frames but announced after 43, so the slide's end falls in one of the
    // two frames between.
    EXPECT_EQ(p.animationEnded, 0);
    step(2);
    EXPECT_DOUBLE_EQ(p.y(), targetY);
    EXPECT_EQ(p.animationEnded, 1);
    const auto overlay = presenter->popUpLayer()->overlayOf(&p);
    ASSERT_TRUE(overlay);
    EXPECT_NEAR(overlay->alpha(), 0.75, 1e-9);
    // The overlay takes the touches outside the pop-up.
    engine::DisplayObject* corner = stage().hitTest({2, stage().stageHeight() - 2});
    // Two pixels in from the bottom left corner is on the stage but clear of the centred pop-up.
    EXPECT_EQ(corner, overlay.get());
}

TEST_F(PopUps, ClosedDuringTheSlideItNeverHearsTheEnd) {
    const auto c = makeConfig("EarlyPopUp");
    show(c);
    // Ten frames stop well inside the slide, which takes more than 41; the 60 after closing run
    // past the point where it would have ended.
    step(10);
    hub().sendNotification(ApplicationFacade::CLOSE_THIS_POP_UP);
    step(60);
    EXPECT_EQ(popUpOf(c).animationEnded, 0);
    EXPECT_FALSE(hub().hasMediator("EarlyPopUp"));
    EXPECT_EQ(presenter->popUpLayer()->popUpCount(), 0);
    EXPECT_EQ(presenter->activePopUp(), nullptr);
}

TEST_F(PopUps, CloseButtonPostsTheCloseNotificationWhileThePopUpIsStillOpen) {
    const auto c = makeConfig("ClosingPopUp", "AFTER_CLOSE");
    show(c);
    // The slide is over by now, so the button's position holds still for the tap.
    step(45);
    bool openDuringClose = false;
    int body = 0;
    spy->onNotification = [&](const engine::Notification& n) {
        // Sampled inside the notification, because after the tap the pop-up is already gone.
        openDuringClose = presenter->activePopUp() != nullptr && c->popUpInstance()->parent() != nullptr;
        body = n.bodyAs<int>();
    };
    // A tap on the close button.
    const auto& button = popUpOf(c).closeButton();
    const engine::Point centre = button->localToGlobal({button->width() / 2, button->height() / 2});
    tapAt(centre.x, centre.y);
    EXPECT_THAT(spy->received, ElementsAre("AFTER_CLOSE"));
    EXPECT_TRUE(openDuringClose);
    EXPECT_EQ(body, 7);
    EXPECT_EQ(presenter->activePopUp(), nullptr);
    EXPECT_EQ(c->popUpInstance()->parent(), nullptr);
}

TEST_F(PopUps, ABodyOfTrueSuppressesTheCloseNotification) {
    show(makeConfig("QuietPopUp", "AFTER_CLOSE"));
    hub().sendNotification(ApplicationFacade::CLOSE_THIS_POP_UP, true);
    EXPECT_TRUE(spy->received.empty());
    EXPECT_EQ(presenter->activePopUp(), nullptr);
    hub().sendNotification(ApplicationFacade::CLOSE_THIS_POP_UP); // nothing open: nothing happens
    // This close carried no true, so the list stays empty because nothing was open.
    EXPECT_TRUE(spy->received.empty());
}

TEST_F(PopUps, ShowingStopsEveryRunningTweenButNotTheOnesItsMediatorStarts) {
    auto arrow = std::make_shared<engine::Quad>(10, 10);
    auto swing = std::make_shared<engine::Tween>(arrow, 2.0);
    engine::Quad* a = arrow.get();
    swing->animate([a] { return a->x(); }, [a](double x) { a->setX(x); }, 200);
    tweens.add(swing);
    step(6);
    const double stoppedAt = arrow->x();
    // Without this check, a tween that had not moved at all would also pass the comparison below.
    EXPECT_GT(stoppedAt, 0);
    show(makeConfig("PurgingPopUp"));
    step(30);
    EXPECT_DOUBLE_EQ(arrow->x(), stoppedAt);
    ASSERT_NE(TestPopUpMediator::last, nullptr);
    // Movement here means the purge spared the tween added in onRegister; stopping tweens after
    // that registration would leave the marker at 0.
    EXPECT_GT(TestPopUpMediator::last->marker->x(), 0);
}

class LoadingPopUpTest : public gametest::GameFixture {
protected:
    std::shared_ptr<PopUpMediator> presenter() {
        return std::dynamic_pointer_cast<PopUpMediator>(hub().retrieveMediator(PopUpMediator::NAME));
    }
};

TEST_F(LoadingPopUpTest, BarAndPercentFollowThePicturesAndCloseAtTheEnd) {
    // The spy hears each notification before the pop-up does, so it sees what was shown until then.
    std::vector<std::string> shownBefore;
    std::string shownAtClose;
    auto spy =
        spyOn({ApplicationFacade::UPDATE_LOADING_POP_UP_STATUS, ApplicationFacade::CLOSE_LOADING_POP_UP});
    spy->onNotification = [&](const engine::Notification& n) {
        const auto& loading = presenter()->loadingPopUp();
        // A failed ASSERT leaves only this lambda; the test itself goes on.
        ASSERT_TRUE(loading);
        if (n.getName() == ApplicationFacade::UPDATE_LOADING_POP_UP_STATUS) {
            shownBefore.push_back(loading->percentLabel()->text());
        } else {
            shownAtClose = loading->percentLabel()->text();
        }
    };
    start();
    ASSERT_TRUE(presenter()->loadingPopUp());
    stepUntil([&] { return hub().hasMediator("ScreenMainMenue"); }, 30);
    // With 160 pictures, for example, 159 count and 158 updates arrive, as the last picture brings
    // the close instead.
    ASSERT_EQ(shownBefore.size(), art::all().size() - 2); // every picture but the loading one, less the last
    EXPECT_EQ(shownBefore[0], "");                        // empty until the first update
    EXPECT_EQ(shownBefore[1], "0%");                      // after the first picture
    EXPECT_EQ(shownAtClose, "99%");                       // the last value shown; never 100
    EXPECT_EQ(presenter()->loadingPopUp(), nullptr);
    EXPECT_FALSE(hub().hasMediator("LoadingPopUpMediator"));
    EXPECT_EQ(presenter()->popUpLayer()->popUpCount(), 0);
}

TEST_F(LoadingPopUpTest, ShowsTheShareDrawnSoFar) {
    start();
    LoadingPopUp popUp;
    EXPECT_DOUBLE_EQ(popUp.bar()->width(), 1);
    EXPECT_TRUE(popUp.percentLabel()->text().empty());
    EXPECT_DOUBLE_EQ(popUp.bar()->y(), popUp.picture()->height());
    EXPECT_DOUBLE_EQ(popUp.percentLabel()->y(), popUp.picture()->height() + 10);
    // The argument is the share still to load: 158/159 left is about 0.63% done, which is cut to 0
    // rather than rounded to 1.
    popUp.updateProgress(158.0 / 159.0);
    EXPECT_EQ(popUp.percentLabel()->text(), "0%");
    EXPECT_DOUBLE_EQ(popUp.bar()->width(), 0);
    popUp.updateProgress(1.0 / 159.0);
    EXPECT_EQ(popUp.percentLabel()->text(), "99%");
    // The bar takes 3 units per whole percent, so 99% gives 297; the exact share would give about
    // 298.1.
    EXPECT_DOUBLE_EQ(popUp.bar()->width(), 297);
    // A negative share would mean 150% done, so the display is capped at 100%.
    popUp.updateProgress(-0.5);
    EXPECT_EQ(popUp.percentLabel()->text(), "100%");
}

} // namespace
