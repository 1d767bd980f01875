#include "game/mediators/ScreenMediatorInGame.h"

#include "engine/core/Saturating.h"
#include "game/ApplicationFacade.h"
#include "game/mediators/popups/PopUpMediatorInGameFail.h"
#include "game/model/DataProxy.h"
#include "game/model/SkinUtil.h"
#include "game/view/popup/InGameFailPopUp.h"
#include "game/view/popup/PopUpConfig.h"
#include "game/view/screens/GameScreensConfig.h"

#include <cstdint>

namespace game {

namespace {
GameData& gameData() {
    return DataProxy::of(ApplicationFacade::getInstance());
}
} // namespace

std::vector<std::string> ScreenMediatorInGame::listNotificationInterests() const {
    return {ApplicationFacade::RESTART_IN_GAME_SCENARIO};
}

void ScreenMediatorInGame::handleNotification(const engine::Notification& notification) {
    if (notification.getName() == ApplicationFacade::RESTART_IN_GAME_SCENARIO) {
        // Only the loop is started again; the skin set at registration is not set a second time.
        view()->startMainLoop();
    }
}

void ScreenMediatorInGame::onRegister() {
    // Both listeners are in place before the loop starts, so no gate or crash of the run goes
    // unheard.
    listenToView(ScreenInGame::GAME_OVER, [this](engine::Event&) { onGameOver(); });
    listenToView(ScreenInGame::GATE_PASS_TRIGGER, [this](engine::Event&) { onGatePassed(); });
    const std::optional<SkinData>& skin = gameData().skinData();
    // A game always wears a skin; the start hero stands in should the record be missing.
    view()->setUpForSkin(skin ? *skin : *SkinUtil::getSkinData(SkinUtil::HERO_ID_START_HERO));
    view()->startMainLoop();
}

void ScreenMediatorInGame::onGatePassed() {
    GameData& data = gameData();
    // The sum stops at the largest 32-bit value instead of wrapping to a negative one, which would
    // send the player to the failure pop-up.
    data.setCollectedKarma(engine::saturatingAdd<std::int32_t>(data.collectedKarma(), 1));
    sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);
}

void ScreenMediatorInGame::onGameOver() {
    GameScreensConfig& screens = GameScreensConfig::getInstance();
    if (gameData().collectedKarma() > 0) {
        sendNotification(ApplicationFacade::SHOW_SCREEN, screens.arenaScreenConfig());
        return;
    }
    auto popUp = std::make_shared<InGameFailPopUp>();
    popUp->setTitel(FAIL_TITEL);
    popUp->addMessage(FAIL_MESSAGE);
    auto config = std::make_shared<PopUpConfig>();
    config->setPopUpId(FAIL_POP_UP_ID);
    config->setMediator(PopUpConfig::mediatorOf<InGameFailPopUp, PopUpMediatorInGameFail>());
    config->setPopUpInstance(popUp);
    config->setCloseNotificationName(std::string(ApplicationFacade::SHOW_SCREEN));
    config->setCloseNotificationObject(screens.mainMenueScreenConfig());
    sendNotification(ApplicationFacade::SHOW_POP_UP, config);
    // The crash is the reason for the pop-up: its burst plays over the dimming rather than under it.
    view()->raiseCloudBurstAboveDimming();
}

} // namespace game
