#include "game/GameFixture.h"

#include "game/mediators/ApplicationMediator.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/view/CoreGame.h"
#include "game/view/components/effects/BlackScreenFadeEffectComponent.h"
#include "game/view/events/ScreenChangeBlackFadeEvent.h"
#include "game/view/screens/GameScreensConfig.h"

#include <gmock/gmock.h>

using namespace game;
using gametest::GameFixture;
using ::testing::ElementsAre;

namespace {

class ScreenNavigation : public GameFixture {
protected:
    void SetUp() override {
        saves = spyOn({ApplicationFacade::SAVE_ACTUAL_SKIN, ApplicationFacade::SHOW_SCREEN}, "SaveSpy");
        start();
        stepUntil([&] { return navigator() != nullptr; });
        ASSERT_EQ(navigator()->activeScreenID(), "ScreenMainMenue");
    }
    std::shared_ptr<engine::ScreenNavigator> navigator() { return core()->navigator(); }
    BlackScreenFadeEffectComponent& blackLayer() { return *core()->blackLayer(); }
    void requestScreen(const ScreenConfigPtr& config) {
        step(1, [&] { hub().sendNotification(ApplicationFacade::SHOW_SCREEN, config); });
    }
    // Frames run until the navigator shows the screen, counting the frame of the request as the first.
    int framesUntilShown(const ScreenConfigPtr& config) {
        requestScreen(config);
        return 1 + stepUntil([&] { return navigator()->activeScreenID() == config->screenId(); });
    }
    GameScreensConfig& screens() { return GameScreensConfig::getInstance(); }
    std::shared_ptr<gametest::SpyMediator> saves;
};

TEST_F(ScreenNavigation, FirstScreenComesWithoutFadeAndGetsItsMediator) {
    EXPECT_FALSE(blackLayer().visible());
    EXPECT_FALSE(blackLayer().isFading());
    EXPECT_TRUE(hub().hasMediator("ScreenMainMenue"));
    EXPECT_EQ(core()->header()->actualScreen(), "ScreenMainMenue");
    EXPECT_TRUE(log.contains("screen ScreenMainMenue"));
    // Bottom to top: sky, navigator, header, black layer.
    auto& coreGame = static_cast<CoreGame&>(*core()->getViewComponent());
    auto& children = coreGame.children();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0], coreGame.background());
    EXPECT_EQ(children[1], navigator());
    EXPECT_EQ(children[2], core()->header());
    EXPECT_EQ(children[3], core()->blackLayer());
}

TEST_F(ScreenNavigation, ScreenChangeTimeline) {
    const ScreenConfigPtr forge = screens().forgeScreenConfig();
    const auto oldScreen = navigator()->activeScreen();
    requestScreen(forge);
    // The old screen loses its mediator at once and stays on display until the swap.
    EXPECT_FALSE(hub().hasMediator("ScreenMainMenue"));
    EXPECT_TRUE(blackLayer().visible());
    EXPECT_EQ(navigator()->activeScreen(), oldScreen);

    step(29); // frames 2..30 of the change
    EXPECT_EQ(navigator()->activeScreenID(), "ScreenMainMenue");
    EXPECT_LT(blackLayer().alpha(), 1.0);
    EXPECT_FALSE(hub().hasMediator("ScreenForge"));

    step(); // frame 31: full black, the swap, the new mediator, the header switched
    EXPECT_EQ(navigator()->activeScreenID(), "ScreenForge");
    EXPECT_NE(navigator()->activeScreen(), oldScreen);
    EXPECT_TRUE(hub().hasMediator("ScreenForge"));
    EXPECT_EQ(core()->header()->actualScreen(), "ScreenForge");
    EXPECT_DOUBLE_EQ(blackLayer().alpha(), 1.0);

    step(30);
    EXPECT_TRUE(blackLayer().visible());
    step(); // 31 frames after full black the layer is clear and hidden again
    EXPECT_FALSE(blackLayer().visible());
    EXPECT_FALSE(blackLayer().isFading());
    EXPECT_DOUBLE_EQ(blackLayer().alpha(), 0.0);
}

TEST_F(ScreenNavigation, ShowingAScreenAgainMakesANewScreenObject) {
    const auto first = navigator()->activeScreen();
    EXPECT_EQ(framesUntilShown(screens().laborScreenConfig()), 31);
    // Lets the fade back to clear run out, so that the second change starts from a hidden layer.
    step(31);
    EXPECT_EQ(framesUntilShown(screens().mainMenueScreenConfig()), 31);
    EXPECT_NE(navigator()->activeScreen(), first);
    EXPECT_EQ(first->parent(), nullptr);
}

TEST_F(ScreenNavigation, SecondRequestDuringAChangeRestartsTheFadeWithTheNewTarget) {
    requestScreen(screens().forgeScreenConfig());
    step(10);
    const double alphaBefore = blackLayer().alpha();
    // Makes sure the first fade is well under way after its 11 frames, since otherwise the restart
    // would prove nothing.
    EXPECT_GT(alphaBefore, 0.3);
    // Had the first fade simply gone on, the swap would come 20 frames after this request (31 -
    // 11). The full 31 shows that it began again.
    EXPECT_EQ(framesUntilShown(screens().laborScreenConfig()), 31);
    EXPECT_EQ(navigator()->activeScreenID(), "ScreenLabor");
    EXPECT_TRUE(hub().hasMediator("ScreenLabor"));
    EXPECT_FALSE(hub().hasMediator("ScreenForge"));
    // The missing mediator would also fit a screen shown and replaced. The log shows that the
    // forge never came up at all.
    EXPECT_FALSE(log.contains("screen ScreenForge"));
}

TEST_F(ScreenNavigation, PickedSkinIsAppliedOnlyOnTheWayIntoTheMainMenu) {
    gameData().setActualSkinId(std::string("HERO_ID_BLUE_HERO"));
    gameData().setChangeToSkinId(std::string("HERO_ID_UFO"));
    gameData().setChangeSkin(true);

    // A trip to another screen comes first: the pending pick must outlast it untouched and
    // unsaved.
    framesUntilShown(screens().forgeScreenConfig());
    step(31);
    EXPECT_TRUE(gameData().changeSkin());
    EXPECT_EQ(gameData().actualSkinId(), "HERO_ID_BLUE_HERO");
    EXPECT_EQ(saves->count(ApplicationFacade::SAVE_ACTUAL_SKIN), 0);

    requestScreen(screens().mainMenueScreenConfig());
    // With the frame of the request this makes 30, the last frame before full black.
    step(29);
    EXPECT_EQ(gameData().actualSkinId(), "HERO_ID_BLUE_HERO"); // not before full black
    step();
    EXPECT_EQ(gameData().actualSkinId(), "HERO_ID_UFO");
    // Reading an empty optional below would be undefined, so the test stops here if there is no
    // skin data.
    ASSERT_TRUE(gameData().skinData().has_value());
    EXPECT_EQ(gameData().skinData()->heroSkin_Id(), "HERO_ID_UFO");
    EXPECT_FALSE(gameData().changeSkin());
    EXPECT_EQ(saves->count(ApplicationFacade::SAVE_ACTUAL_SKIN), 1);
}

TEST_F(ScreenNavigation, PickingTheWornSkinStillSavesIt) {
    gameData().setActualSkinId(std::string("HERO_ID_BLUE_HERO"));
    gameData().setChangeToSkinId(std::string("HERO_ID_BLUE_HERO"));
    gameData().setChangeSkin(true);
    framesUntilShown(screens().laborScreenConfig());
    step(31);
    framesUntilShown(screens().mainMenueScreenConfig());
    // Worn and picked ids are equal here, so this one save shows that the change hangs on the
    // changeSkin flag and not on a difference between the ids. The count covers both trips.
    EXPECT_EQ(saves->count(ApplicationFacade::SAVE_ACTUAL_SKIN), 1);
    EXPECT_FALSE(gameData().changeSkin());
    EXPECT_EQ(gameData().actualSkinId(), "HERO_ID_BLUE_HERO");
}

TEST_F(ScreenNavigation, StartGameClearsKarmaBeforeAskingForTheGateRun) {
    gameData().setCollectedKarma(17);
    std::vector<std::int32_t> karmaSeen;
    // Reads the karma at the moment the request passes, as a check after the step could not tell
    // which came first. The name is tested because the spy also listens for SAVE_ACTUAL_SKIN.
    saves->onNotification = [&](const engine::Notification& n) {
        if (n.getName() == ApplicationFacade::SHOW_SCREEN) {
            karmaSeen.push_back(gameData().collectedKarma());
        }
    };
    step(1, [&] { hub().sendNotification(ApplicationFacade::START_GAME); });
    // One element also means that START_GAME asked for a screen exactly once.
    EXPECT_THAT(karmaSeen, ElementsAre(0));
    stepUntil([&] { return navigator()->activeScreenID() == "ScreenInGame"; });
    EXPECT_TRUE(hub().hasMediator("ScreenInGame"));
}

TEST_F(ScreenNavigation, HeaderIsRedrawnFromTheGameState) {
    GameData& d = gameData();
    d.setGoldAmount(120);
    d.setGrapesAmount(7);
    d.setCollectedKarma(3);
    d.setActualMonsterHP(450);
    d.setPotionFreezEndDate(1.9e12);
    d.setPotionFreezIsActive(true);
    hub().sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);
    const ResourcesHeader& h = *core()->header();
    EXPECT_EQ(h.goldValue(), 120);
    EXPECT_EQ(h.grapesValue(), 7);
    EXPECT_EQ(h.karmaValue(), 3);
    EXPECT_EQ(h.monsterHPValue(), 450);
    EXPECT_DOUBLE_EQ(h.potionFreezTime().endDate, 1.9e12);
    EXPECT_TRUE(h.potionFreezTime().isActive);
    EXPECT_FALSE(h.potionLootTime().isActive);
}

TEST_F(ScreenNavigation, TouchesDuringAFadeLandOnTheBlackLayer) {
    requestScreen(screens().forgeScreenConfig());
    // Six frames into the change the layer is still partly transparent, yet it must already take
    // the touch.
    step(5);
    engine::DisplayObject* hit = stage().hitTest({320, 480});
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(blackLayer().isAncestorOf(hit));
}

TEST(BlackScreenFade, EachFadeEndsOnItsThirtyFirstFrame) {
    auto stage = std::make_shared<engine::Stage>(640, 960);
    auto layer = std::make_shared<BlackScreenFadeEffectComponent>(640, 960);
    stage->addChild(layer);
    std::vector<std::pair<int, int>> ended; // (frame, alpha)
    // Lives outside the loops because the listener reads it while advanceFrame runs. Both loops
    // set it back to 1, so each fade is counted from its own start.
    int frame = 0;
    layer->addEventListener(ScreenChangeBlackFadeEvent::BLACK_FADE_EFFECT, [&](engine::Event& e) {
        ended.emplace_back(frame, static_cast<ScreenChangeBlackFadeEvent&>(e).alpha());
    });
    EXPECT_FALSE(layer->visible());
    layer->Alpha0To1Animation();
    EXPECT_TRUE(layer->visible());
    for (frame = 1; frame <= 31; ++frame) {
        stage->advanceFrame();
    }
    layer->Alpha1To0Animation();
    // Runs 9 frames past the expected end, so that a second end event would be recorded too.
    for (frame = 1; frame <= 40; ++frame) {
        stage->advanceFrame();
    }
    EXPECT_THAT(ended, ElementsAre(std::pair{31, 1}, std::pair{31, 0}));
    EXPECT_FALSE(layer->visible());
}

TEST(BlackScreenFade, RestartingRunsOneHandlerFromTheStart) {
    auto stage = std::make_shared<engine::Stage>(640, 960);
    auto layer = std::make_shared<BlackScreenFadeEffectComponent>(640, 960);
    stage->addChild(layer);
    int events = 0;
    layer->addEventListener(ScreenChangeBlackFadeEvent::BLACK_FADE_EFFECT, [&](engine::Event&) { ++events; });
    layer->Alpha0To1Animation();
    for (int i = 0; i < 12; ++i) {
        stage->advanceFrame();
    }
    layer->Alpha0To1Animation();
    // The restart sets the layer back to clear at once, before any further frame.
    EXPECT_DOUBLE_EQ(layer->alpha(), 0.0);
    for (int i = 0; i < 30; ++i) {
        stage->advanceFrame();
    }
    // A handler left over from the first start would have ended 19 frames after the restart (31 -
    // 12) and raised an event by now.
    EXPECT_EQ(events, 0);
    stage->advanceFrame();
    // Exactly one event: two handlers running side by side would have raised two.
    EXPECT_EQ(events, 1);
}

} // namespace
