// The device's own buttons (Back, Enter, Left and Right) on the real game: each does what the button shown
// for it does, and nothing where that button is hidden.
#include "game/GameFixture.h"

#include "engine/platform/AppShell.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/mediators/PopUpMediator.h"
#include "game/view/popup/ArenaTutorialPopUp.h"
#include "game/view/popup/QuitGamePopUp.h"
#include "game/view/screens/GameScreensConfig.h"
#include "game/view/screens/ScreenLabor.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

class DeviceInput : public gametest::GameFixture {
protected:
    DeviceInput() { services.shell = &shell; }

    void startOn(const ScreenConfigPtr& screen) {
        start();
        idleOn("ScreenMainMenue");
        if (screen->screenId() != "ScreenMainMenue") {
            hub().sendNotification(ApplicationFacade::SHOW_SCREEN, screen);
            idleOn(screen->screenId());
        }
    }
    void idleOn(const std::string& screenId) { waitUntilIdleOn(screenId, 300); }
    // Sends a device button in the next frame's input phase, as the program does.
    void press(const char* notification) {
        step(1, [&] { hub().sendNotification(notification); });
    }
    std::string screenId() { return core()->navigator()->activeScreenID(); }
    std::shared_ptr<PopUpMediator> popUps() {
        return std::dynamic_pointer_cast<PopUpMediator>(hub().retrieveMediator(PopUpMediator::NAME));
    }
    std::string openPopUp() { return popUps()->activeConfig() ? popUps()->activeConfig()->popUpId() : ""; }

    engine::RecordingAppShell shell;
};

TEST_F(DeviceInput, BackOnTheForgeAndTheLaboratoryGoesHomeAsTheirHomeButtons) {
    for (const auto& screen : {GameScreensConfig::getInstance().forgeScreenConfig(),
                               GameScreensConfig::getInstance().laborScreenConfig()}) {
        startOn(screen);
        press(ApplicationFacade::DEVICE_BACK);
        idleOn("ScreenMainMenue");
        EXPECT_EQ(screenId(), "ScreenMainMenue") << screen->screenId();
        root.reset();
        ApplicationFacade::resetInstance();
        TextureManager::resetInstance();
    }
}

TEST_F(DeviceInput, BackInPlayAsksTheLoopToPauseAndOnTheMainMenuAsksToQuit) {
    startOn(GameScreensConfig::getInstance().inGameScreenConfig());
    press(ApplicationFacade::DEVICE_BACK);
    EXPECT_EQ(shell.pauseRequests, 1);
    EXPECT_EQ(screenId(), "ScreenInGame");

    hub().sendNotification(ApplicationFacade::SHOW_SCREEN,
                           GameScreensConfig::getInstance().mainMenueScreenConfig());
    idleOn("ScreenMainMenue");
    press(ApplicationFacade::DEVICE_BACK);
    EXPECT_EQ(openPopUp(), QuitGamePopUp::POP_UP_ID);
    // Back again is the pop-up's close button: play on.
    press(ApplicationFacade::DEVICE_BACK);
    EXPECT_EQ(openPopUp(), "");
    EXPECT_EQ(shell.quitRequests, 0);
    // Enter answers the question.
    press(ApplicationFacade::DEVICE_BACK);
    press(ApplicationFacade::DEVICE_CONFIRM);
    EXPECT_EQ(shell.quitRequests, 1);
    EXPECT_TRUE(log.contains(" quit"));
}

TEST_F(DeviceInput, EnterPressesTheDefaultButtonAndBackNothingWhereTheCloseButtonIsHidden) {
    startOn(GameScreensConfig::getInstance().mainMenueScreenConfig());
    press(ApplicationFacade::DEVICE_CONFIRM); // Play
    idleOn("ScreenInGame");

    // The arena tutorial hides its close button: Back leaves it open, Enter presses its start button.
    hub().sendNotification(ApplicationFacade::SHOW_SCREEN,
                           GameScreensConfig::getInstance().arenaScreenConfig());
    idleOn("ScreenArena");
    stepUntil([&] { return !openPopUp().empty(); }, 120);
    ASSERT_EQ(openPopUp(), ArenaTutorialPopUp::POP_UP_ID);
    step(60); // past the slide-in
    press(ApplicationFacade::DEVICE_BACK);
    EXPECT_EQ(openPopUp(), ArenaTutorialPopUp::POP_UP_ID);
    EXPECT_EQ(shell.pauseRequests, 0); // the pop-up stands in front of the arena
    press(ApplicationFacade::DEVICE_CONFIRM);
    EXPECT_EQ(openPopUp(), "");
}

TEST_F(DeviceInput, LeftAndRightPageTheGalleryOnlyWhereThereIsAPage) {
    startOn(GameScreensConfig::getInstance().laborScreenConfig());
    auto labor = std::dynamic_pointer_cast<ScreenLabor>(core()->navigator()->activeScreen());
    ASSERT_TRUE(labor);
    FramesGalleryComponent& gallery = *labor->framesGallery();
    step(90); // the gallery glides to its first frame
    const int first = gallery.pagerIndex();
    press(ApplicationFacade::DEVICE_PAGE_RIGHT);
    step(90);
    EXPECT_EQ(gallery.pagerIndex(), first + 1);
    press(ApplicationFacade::DEVICE_PAGE_LEFT);
    step(90);
    EXPECT_EQ(gallery.pagerIndex(), first);
    while (gallery.pagerIndex() > 0) {
        press(ApplicationFacade::DEVICE_PAGE_LEFT);
        step(90);
    }
    ASSERT_FALSE(gallery.leftButton()->canBePressed()); // hidden on the first page
    press(ApplicationFacade::DEVICE_PAGE_LEFT);
    step(90);
    EXPECT_EQ(gallery.pagerIndex(), 0);
}

TEST_F(DeviceInput, TheWheelPagesTheGalleryANotchAPageAndMovesNothingWhereNothingPages) {
    startOn(GameScreensConfig::getInstance().laborScreenConfig());
    auto labor = std::dynamic_pointer_cast<ScreenLabor>(core()->navigator()->activeScreen());
    ASSERT_TRUE(labor);
    FramesGalleryComponent& gallery = *labor->framesGallery();
    int skinChanges = 0;
    labor->addEventListener(FramesGalleryComponent::CHANGE_SKIN, [&](engine::Event&) { ++skinChanges; });
    const auto wheel = [&](int notches) {
        step(1, [&] { hub().sendNotification(ApplicationFacade::DEVICE_SCROLL, notches); });
        step(90);
    };
    step(90);
    const int last = gallery.pageCount() - 1;
    ASSERT_GE(last, 3);
    // Down (or right) onward, up back; as far as there are pages, one "ChangeSkin" for each page turned.
    struct Turn {
        int notches;
        int expectedIndex;
    };
    const int start = std::min(gallery.pagerIndex(), last - 2);
    while (gallery.pagerIndex() > start) {
        wheel(-1);
    }
    skinChanges = 0;
    for (const Turn t : {Turn{1, start + 1}, Turn{-1, start}, Turn{2, start + 2}, Turn{100, last},
                         Turn{1, last}, Turn{-100, 0}, Turn{-1, 0}}) {
        wheel(t.notches);
        EXPECT_EQ(gallery.pagerIndex(), t.expectedIndex) << t.notches;
        EXPECT_NEAR(gallery.container()->horizontalScrollPosition(),
                    t.expectedIndex * gallery.container()->pageWidth(), 1e-6)
            << t.notches;
    }
    EXPECT_EQ(skinChanges, 1 + 1 + 2 + (last - start - 2) + last);

    // The forge's list fits the stage: the wheel there presses nothing and goes nowhere.
    hub().sendNotification(ApplicationFacade::SHOW_SCREEN,
                           GameScreensConfig::getInstance().forgeScreenConfig());
    idleOn("ScreenForge");
    auto screens = spyOn({ApplicationFacade::SHOW_SCREEN, ApplicationFacade::SAVE_GOLD_VALUE}, "ScreenSpy");
    wheel(3);
    wheel(-3);
    EXPECT_EQ(screenId(), "ScreenForge");
    EXPECT_TRUE(screens->received.empty());
}

} // namespace
