/*
 * Follows the game from launch to the main menu and checks the rules that the launch rests on. The
 * logical stage size is worked out from the screen's shape; the saved data is requested before the
 * stage exists, then the textures load behind a pop-up and the menu appears. A spy on the hub
 * records chosen notifications in the order they are sent, which is how the steps are compared.
 * The game state and the screen table are each checked to be one shared object.
 */
#include "game/GameFixture.h"

#include "game/mediators/ApplicationMediator.h"
#include "game/view/screens/GameScreensConfig.h"

#include <gmock/gmock.h>

using namespace game;
using ::testing::ElementsAre;

namespace {

TEST(LogicalStageSize, FollowsTheScreenShape) {
    struct Case {
        int w, h, expectW, expectH;
    };
    // From a height of 1.5 times the width upwards the stage is 640 wide, otherwise it is 960
    // high; the other side follows the shape and loses its fraction. So 1080 × 1920 gives 1920 ·
    // 640 / 1080 = 1137.8, cut to 1137, and 768 × 1024 gives 768 · 960 / 1024 = 720.
    const Case cases[] = {
        {640, 960, 640, 960}, // exactly 1.5 takes the first rule
        {768, 1024, 720, 960},   {1080, 1920, 640, 1137}, {1200, 1920, 640, 1024},
        {1080, 2160, 640, 1280}, {1920, 1080, 1706, 960}, // landscape: 960 high, wider than 960
        {1536, 2048, 720, 960},
    };
    for (const Case& c : cases) {
        const LogicalStageSize s = LogicalStageSize::forScreen(c.w, c.h);
        EXPECT_EQ(s.width, c.expectW) << c.w << "x" << c.h;
        EXPECT_EQ(s.height, c.expectH) << c.w << "x" << c.h;
    }
}

class Startup : public gametest::GameFixture {};

TEST_F(Startup, RunsItsStepsInOrder) {
    // Only the listed names are recorded. The sign-in is listed although it is not expected, so
    // that its absence is checked too.
    auto spy = spyOn({ApplicationFacade::GET_PERSISTANCE_DATA, ApplicationFacade::GET_PERSISTANCE_DATA_REPLAY,
                      ApplicationFacade::SIGN_IN_TO_GAME_CENTER, ApplicationFacade::SHOW_LOADING_POP_UP,
                      ApplicationFacade::CLOSE_LOADING_POP_UP, ApplicationFacade::TEXTURES_LOADED});
    // Starts as true, so the test also fails if the notification never comes and the hook never
    // looks.
    bool stageExistedAtLoad = true;
    spy->onNotification = [&](const engine::Notification& n) {
        if (n.getName() == ApplicationFacade::GET_PERSISTANCE_DATA) {
            stageExistedAtLoad = display.stage() != nullptr;
        }
    };
    start();
    stepUntil([&] { return hub().hasMediator("ScreenMainMenue"); }, 10);
    // A first start: no sign-in is asked for.
    EXPECT_THAT(spy->received,
                ElementsAre(ApplicationFacade::GET_PERSISTANCE_DATA,
                            ApplicationFacade::GET_PERSISTANCE_DATA_REPLAY,
                            ApplicationFacade::SHOW_LOADING_POP_UP, ApplicationFacade::CLOSE_LOADING_POP_UP,
                            ApplicationFacade::TEXTURES_LOADED));
    EXPECT_FALSE(stageExistedAtLoad);
    ASSERT_NE(display.stage(), nullptr);
    EXPECT_EQ(stage().stageWidth(), 640);
    EXPECT_EQ(stage().stageHeight(), 960);
    for (const char* name : {"DataProxy"}) {
        EXPECT_TRUE(hub().hasProxy(name));
    }
    // Names the mediators that must be registered by the time the menu is up. Others may exist as
    // well; the loop does not count them.
    for (const char* name : {"ApplicationMediator", "PersistenceManagerMediator", "BaseGameMediator",
                             "PopUpFactoryMediator", "PopUpMediator", "GoogleGameCenterMediator",
                             "GoogleAnalitiscMediator", "ShareMediator", "ResourcesManagerMediator"}) {
        EXPECT_TRUE(hub().hasMediator(name)) << name;
    }
    EXPECT_TRUE(log.contains("startup renderer-ready"));
    EXPECT_TRUE(log.contains("startup textures-loaded"));
    EXPECT_TRUE(log.contains("startup main-menu"));
}

TEST_F(Startup, SignsInAgainWhenThePlayerDidBefore) {
    // A shorter list than in the test above, so the received steps differ from it by more than the
    // sign-in, which has to fall between reading the data and showing the pop-up.
    auto spy = spyOn({ApplicationFacade::GET_PERSISTANCE_DATA, ApplicationFacade::SIGN_IN_TO_GAME_CENTER,
                      ApplicationFacade::SHOW_LOADING_POP_UP, ApplicationFacade::TEXTURES_LOADED});
    // The saved game of a player who signed in during an earlier run.
    writeSavedGame({{"wasalredySingedInGameCenter", true}});
    start();
    stepUntil([&] { return hub().hasMediator("ScreenMainMenue"); }, 10);
    EXPECT_THAT(spy->received,
                ElementsAre(ApplicationFacade::GET_PERSISTANCE_DATA,
                            ApplicationFacade::SIGN_IN_TO_GAME_CENTER, ApplicationFacade::SHOW_LOADING_POP_UP,
                            ApplicationFacade::TEXTURES_LOADED));
}

TEST_F(Startup, GameStateStartsWithItsInitialValuesAndOneRecord) {
    start();
    auto& a = gameData();
    auto& b = hub().retrieveProxyAs<DataProxy>("DataProxy")->gameData();
    // Compares addresses, not values: the fixture and the proxy must reach the same record, or a
    // change made through one would be missed by the other.
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.goldAmount(), 0);
    // start() alone leaves the worn skin unset, so code running this early has to expect an empty
    // value.
    EXPECT_FALSE(a.skinData().has_value());
}

TEST(GameScreensConfig, GivesTheSameConfigurationsAndRefusesASecondTable) {
    GameScreensConfig& screens = GameScreensConfig::getInstance();
    EXPECT_EQ(&screens, &GameScreensConfig::getInstance());
    // Pointer equality: asking twice returns the same configuration instead of building a new one.
    EXPECT_EQ(screens.arenaScreenConfig(), screens.arenaScreenConfig());
    const std::vector<std::pair<ScreenConfigPtr, std::string>> table{
        {screens.mainMenueScreenConfig(), "ScreenMainMenue"},
        {screens.inGameScreenConfig(), "ScreenInGame"},
        {screens.forgeScreenConfig(), "ScreenForge"},
        {screens.laborScreenConfig(), "ScreenLabor"},
        {screens.arenaScreenConfig(), "ScreenArena"}};
    for (const auto& [config, id] : table) {
        EXPECT_EQ(config->screenId(), id);
    }
    try {
        // The table was already fetched above, so this construction has to be refused.
        GameScreensConfig second;
        FAIL() << "a second table was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Error: Use GameScreensConfig.getInstance()");
    }
}

} // namespace
