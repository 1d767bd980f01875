#include "game/mediators/CoreGameMediator.h"

#include "game/ApplicationFacade.h"
#include "game/mediators/ResourcesManagerMediator.h"
#include "game/model/DataProxy.h"
#include "game/model/MonsterUtil.h"
#include "game/model/SkinUtil.h"
#include "game/view/events/ScreenChangeBlackFadeEvent.h"
#include "game/view/screens/GameScreensConfig.h"

namespace game {

namespace {
GameData& gameData() {
    return DataProxy::of(ApplicationFacade::getInstance());
}
} // namespace

std::vector<std::string> CoreGameMediator::listNotificationInterests() const {
    return {ApplicationFacade::TEXTURES_LOADED, ApplicationFacade::GET_PERSISTANCE_DATA_REPLAY,
            ApplicationFacade::SHOW_SCREEN, ApplicationFacade::START_GAME,
            ApplicationFacade::UPDATE_RESOURCES_HEADER};
}

void CoreGameMediator::onRegister() {
    listenToView(ScreenChangeBlackFadeEvent::BLACK_FADE_EFFECT, [this](engine::Event& e) {
        // Only an alpha of exactly 1 counts as black; at 0.5 the old screen still shows through
        // and must not be swapped yet.
        if (static_cast<const ScreenChangeBlackFadeEvent&>(e).alpha() == 1) {
            onFullBlack();
        }
    });
}

void CoreGameMediator::handleNotification(const engine::Notification& notification) {
    const std::string& name = notification.getName();
    if (name == ApplicationFacade::TEXTURES_LOADED) {
        onTexturesLoaded();
    } else if (name == ApplicationFacade::SHOW_SCREEN) {
        onShowScreen(notification.bodyAs<ScreenConfigPtr>());
    } else if (name == ApplicationFacade::START_GAME) {
        gameData().setCollectedKarma(0);
        // Sent as a notification, this also reaches the other mediators interested in SHOW_SCREEN,
        // such as the analytics one; a direct call of onShowScreen would bypass them.
        sendNotification(ApplicationFacade::SHOW_SCREEN,
                         GameScreensConfig::getInstance().inGameScreenConfig());
    } else if (name == ApplicationFacade::UPDATE_RESOURCES_HEADER) {
        updateResourcesHeader();
    }
    // GET_PERSISTANCE_DATA_REPLAY: nothing to do.
}

void CoreGameMediator::onTexturesLoaded() {
    GameData& data = gameData();
    // 1. The worn skin.
    data.setSkinData(SkinUtil::getSkinData(data.actualSkinId().value_or("")));
    // 2. The view: sky, navigator, header, black layer, the five screens.
    view()->setUpGame(data.skinData() ? &*data.skinData() : nullptr);
    navigator_ = std::make_shared<engine::ScreenNavigator>();
    // The listener is in place before any screen is shown, because onScreenChanged registers the
    // screen's mediator; a CHANGE sent earlier would leave the first screen without one.
    navigator_->addEventListener(engine::DisplayEvents::CHANGE,
                                 [this](engine::Event&) { onScreenChanged(); });
    view()->addChild(navigator_);
    header_ = view()->addResourcesHeader();
    blackLayer_ = view()->addBlackScreenLayerComponent();
    GameScreensConfig& screens = GameScreensConfig::getInstance();
    for (const ScreenConfigPtr& config :
         {screens.mainMenueScreenConfig(), screens.inGameScreenConfig(), screens.forgeScreenConfig(),
          screens.arenaScreenConfig(), screens.laborScreenConfig()}) {
        navigator_->addScreen(config->screenId(), config->screenClass());
    }
    // 3. The resource manager.
    facade().registerMediator(std::make_shared<ResourcesManagerMediator>());
    // 4. The header, then the current monster's hit points.
    updateResourcesHeader();
    data.setActualMonsterHP(MonsterUtil::getMonsterHP(data.monsterKilled()));
    // 5. The main menu, without a fade.
    activeConfig_ = screens.mainMenueScreenConfig();
    // By now header_ and activeConfig_ are set, as onScreenChanged needs them: it uses header_
    // without a test and takes the mediator factory from activeConfig_.
    navigator_->showScreen(activeConfig_->screenId());
}

void CoreGameMediator::onShowScreen(const ScreenConfigPtr& config) {
    if (!blackLayer_) {
        return; // nothing asks for a screen before the game view exists
    }
    // Screen mediators are looked up by screen id. The old one is removed before the fade starts,
    // so it no longer reacts while the screen darkens. If a second request arrives during the
    // fade, activeConfig_ may name a screen that was never shown and has no mediator, hence the
    // test; the later request then wins.
    if (activeConfig_ && facade().hasMediator(activeConfig_->screenId())) {
        facade().removeMediator(activeConfig_->screenId());
    }
    activeConfig_ = config;
    blackLayer_->Alpha0To1Animation();
}

void CoreGameMediator::onFullBlack() {
    GameData& data = gameData();
    if (activeConfig_->screenId() == GameScreensConfig::getInstance().mainMenueScreenConfig()->screenId() &&
        data.changeSkin()) {
        // Picking the skin already worn skips the lookup and the background change, but the save
        // and the clearing of the flag below still happen.
        if (data.actualSkinId() != data.changeToSkinId()) {
            data.setActualSkinId(data.changeToSkinId());
            data.setSkinData(SkinUtil::getSkinData(data.actualSkinId().value_or("")));
            if (data.skinData()) {
                view()->changeBG(*data.skinData());
            }
        }
        sendNotification(ApplicationFacade::SAVE_ACTUAL_SKIN);
        data.setChangeSkin(false);
    }
    navigator_->showScreen(activeConfig_->screenId());
    blackLayer_->Alpha1To0Animation();
}

void CoreGameMediator::onScreenChanged() {
    if (activeConfig_) {
        const std::string id = navigator_->activeScreenID();
        auto screen = std::dynamic_pointer_cast<BaseScreen>(navigator_->activeScreen());
        facade().registerMediator(activeConfig_->mediator()(id, screen));
        ApplicationFacade::getInstance().services().log.record("screen " + id);
    }
    header_->updateHeaderForActualScreen(navigator_->activeScreenID());
}

void CoreGameMediator::updateResourcesHeader() {
    if (!header_) {
        return;
    }
    const GameData& data = gameData();
    header_->updateGoldValue(data.goldAmount());
    header_->updateGrapesValue(data.grapesAmount());
    header_->updateKarmaValue(data.collectedKarma());
    header_->updateMonsterHPValue(data.actualMonsterHP());
    header_->updatePotionDamageTime(data.potionDamageEndDate(), data.potionDamageIsActive());
    header_->updatePotionPoisonTime(data.potionPoisonEndDate(), data.potionPoisonIsActive());
    header_->updatePotionFreezTime(data.potionFreezEndDate(), data.potionFreezIsActive());
    header_->updatePotionLootTime(data.potionLootEndDate(), data.potionLootIsActive());
}

} // namespace game
