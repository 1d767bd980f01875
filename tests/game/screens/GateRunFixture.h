#pragma once

#include "game/GameFixture.h"
#include "game/effects/EffectsFixture.h"

#include "engine/display/Stage.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/mediators/PopUpMediator.h"
#include "game/view/popup/InGameFailPopUp.h"
#include "game/view/screens/BaseScreenConfig.h"
#include "game/view/screens/ScreenInGame.h"

#include <memory>
#include <string>
#include <vector>

namespace gametest {

// The real game started and taken into the gate run. From then on the game's chance comes from `chance`,
// so a test can choose the rolls of the next gate pair; the screen's two view events are recorded in order.
class GateRunFixture : public GameFixture {
protected:
    void SetUp() override {
        spy = spyOn({game::ApplicationFacade::SHOW_SCREEN, game::ApplicationFacade::SHOW_POP_UP,
                     game::ApplicationFacade::UPDATE_RESOURCES_HEADER,
                     game::ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT,
                     game::ApplicationFacade::RESTART_IN_GAME_SCENARIO},
                    "GateRunSpy");
        spy->onNotification = [this](const engine::Notification& n) {
            if (n.getName() == game::ApplicationFacade::SHOW_SCREEN) {
                shownScreens.push_back(n.bodyAs<game::ScreenConfigPtr>()->screenId());
            } else if (n.getName() == game::ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT) {
                trackedButtons.push_back(n.bodyAs<std::string>());
            }
        };
        start();
        stepUntil([&] { return hub().hasMediator("ScreenMainMenue"); }, 100);
        step(1, [&] { hub().sendNotification(game::ApplicationFacade::START_GAME); });
        stepUntil([&] { return hub().hasMediator("ScreenInGame"); }, 100);
        ASSERT_TRUE(hub().hasMediator("ScreenInGame"));
        screen = std::dynamic_pointer_cast<game::ScreenInGame>(core()->navigator()->activeScreen());
        ASSERT_TRUE(screen);
        for (const char* type : {game::ScreenInGame::GATE_PASS_TRIGGER, game::ScreenInGame::GAME_OVER}) {
            screen->addEventListener(type, [this](engine::Event& e) { events.push_back(e.type()); });
        }
        gateServices.stores = services.stores;
        gateServices.urlOpener = services.urlOpener;
        hub().setServices(&gateServices);
        spy->received.clear();
        shownScreens.clear();
    }
    void TearDown() override { hub().setServices(&services); }

    game::PopUpMediator& presenter() {
        return *std::dynamic_pointer_cast<game::PopUpMediator>(
            hub().retrieveMediator(game::PopUpMediator::NAME));
    }
    std::shared_ptr<game::InGameFailPopUp> failPopUp() {
        return std::dynamic_pointer_cast<game::InGameFailPopUp>(presenter().activePopUp());
    }
    double width() { return screen->screenWidth(); }
    double height() { return screen->screenHeight(); }
    game::BobbletInGame& hero() { return *screen->hero(); }

    // A press of Space during the next frame.
    void jump() {
        step(1, [&] { stage().tapStage(9); });
    }
    // Carries the hero through the middle of every gap: before each frame it is put where the frame's move
    // leaves it at the middle of the next gap (the screen's middle while none is in sight), tapping now and
    // then so that its speed stays small.
    void keepAloft(int frames) {
        step(frames, [&] {
            if (screen->hero_y_speed() > 1) {
                stage().tapStage(9);
            }
            placeHeroForNextFrame(nextGapMiddle());
        });
    }
    double nextGapMiddle() {
        const double heroLeft = screen->heroBox().left();
        for (const auto& part : screen->gatesArray()) {
            if (part->isGateCounter() && part->x() + part->bmpData().width > heroLeft) {
                return part->bmpData().height + screen->gateGapHeight() / 2.0;
            }
        }
        return height() / 2;
    }
    // Puts the hero where this frame's move will leave its centre at y.
    void placeHeroForNextFrame(double y) {
        hero().setY(y - (screen->hero_y_speed() + game::ScreenInGame::GRAVITY_SPEED));
    }
    // Runs with the hero aloft until the next gate pair is due in the coming frame.
    void runUntilPairIsDue() {
        for (int i = 0; i < game::ScreenInGame::GATE_FRAMES_OFFSET && !screen->isGameOver() &&
                        screen->frameCounterForGates() != game::ScreenInGame::GATE_FRAMES_OFFSET - 1;
             ++i) {
            keepAloft(1);
        }
        ASSERT_FALSE(screen->isGameOver());
    }
    // Creates the next gate pair with the given rolls for its width and the height of its upper part.
    void createPair(double widthRoll, double topRoll) {
        ASSERT_NO_FATAL_FAILURE(runUntilPairIsDue());
        chance.script({widthRoll, topRoll});
        keepAloft(1);
        ASSERT_EQ(chance.scriptedLeft(), 0u);
    }
    // The middle of an object on the stage.
    static engine::Point centreOf(const engine::DisplayObject& object) {
        const engine::Rectangle b = object.getBounds(nullptr);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    int eventCount(const std::string& type) const {
        return static_cast<int>(std::count(events.begin(), events.end(), type));
    }

    TestRandom chance;
    engine::Services gateServices{log, frames, wallClock, timers, chance, tweens, display};
    std::shared_ptr<SpyMediator> spy;
    std::shared_ptr<game::ScreenInGame> screen;
    std::vector<std::string> events;
    std::vector<std::string> shownScreens;
    std::vector<std::string> trackedButtons;
};

} // namespace gametest
