#include "game/mediators/ScreenMediatorLabor.h"

#include "engine/core/Saturating.h"
#include "game/ApplicationFacade.h"
#include "game/SoundManager.h"
#include "game/model/DataProxy.h"
#include "game/model/ShurikenUtil.h"
#include "game/model/SkinUtil.h"
#include "game/view/components/labor/FrameSprite.h"
#include "game/view/components/labor/FramesGalleryComponent.h"
#include "game/view/events/BuyInLaborEvent.h"
#include "game/view/screens/GameScreensConfig.h"

#include <memory>
#include <optional>

namespace game {

namespace {

// The skin record a gallery event carries, or none.
std::shared_ptr<SkinData> skinOf(const engine::Event& event) {
    if (const auto* record = std::any_cast<std::shared_ptr<SkinData>>(&event.data())) {
        return *record;
    }
    return nullptr;
}

} // namespace

GameData& ScreenMediatorLabor::gameData() {
    return DataProxy::of(ApplicationFacade::getInstance());
}

void ScreenMediatorLabor::onRegister() {
    showScreenOn(ScreenLabor::GO_BACK_TO_MAIN_MENUE, &GameScreensConfig::mainMenueScreenConfig);
    showScreenOn(ScreenLabor::GO_TO_FORGE, &GameScreensConfig::forgeScreenConfig);
    listenToView(FrameSprite::BUY_SKIN, [this](engine::Event& event) {
        event.stopPropagation();
        if (const auto skin = skinOf(event)) {
            buySkin(*skin);
        }
    });
    listenToView(FramesGalleryComponent::CHANGE_SKIN, [](engine::Event& event) {
        event.stopPropagation();
        if (const auto skin = skinOf(event)) {
            chooseSkin(*skin);
        }
    });
    listenToView(FrameSprite::PLAY_JUMP_SAMPLE, [](engine::Event& event) {
        event.stopPropagation();
        if (const auto skin = skinOf(event)) {
            SoundManager::getInstance().playSound(skin->heroSkin_Jump_SFX_Sound_Id());
        }
    });
    refreshRows();
    listenToView(BuyInLaborEvent::BUY_IN_LABOR, [this](engine::Event& event) {
        if (const auto* buyEvent = dynamic_cast<const BuyInLaborEvent*>(&event)) {
            buyItem(buyEvent->itemName());
        }
    });
    refreshGallery();
    applyTutorialRule();
}

void ScreenMediatorLabor::refreshRows() {
    const GameData& data = gameData();
    view()->createOrUpdateLaborRows(data.goldAmount(), data.grapesAmount());
}

void ScreenMediatorLabor::refreshGallery() {
    const GameData& data = gameData();
    view()->createOrUpdateFramesGallery(data.skinData(), data.ownSkinList(), data.grapesAmount());
}

void ScreenMediatorLabor::buyItem(const std::string& itemName) {
    GameData& data = gameData();
    const std::optional<ScreenLabor::Item> item = ScreenLabor::itemNamed(itemName);
    if (!item || item->price > data.grapesAmount()) {
        return;
    }
    data.setGrapesAmount(engine::saturatingSub<std::int32_t>(data.grapesAmount(), item->price));
    // The resource manager applies the item at once: the juice's coins are in before the save below.
    sendNotification(item->notification);
    sendNotification(ApplicationFacade::SAVE_GRAPES_VALUE);
    sendNotification(ApplicationFacade::SAVE_GOLD_VALUE);
    refreshRows();
    refreshGallery();
    applyTutorialRule();
    data.trackingData().setPotionBoughtName(itemName);
    sendNotification(ApplicationFacade::TRACK_POTION_BUY_EVENT);
}

void ScreenMediatorLabor::buySkin(SkinData& skin) {
    GameData& data = gameData();
    if (data.grapesAmount() < skin.skin_Prize() || skin.isOwn()) {
        return;
    }
    const std::optional<SkinData> bought = SkinUtil::getSkinData(skin.heroSkin_Id());
    if (!bought) {
        return;
    }
    data.setGrapesAmount(engine::saturatingSub<std::int32_t>(data.grapesAmount(), skin.skin_Prize()));
    data.ownSkinList().push_back(*bought);
    skin.setIsOwn(true);

    SoundManager::getInstance().playSoundInChannel(SoundManager::SOUND_ID_BUY_POTION);
    chooseSkin(skin);
    refreshGallery();
    refreshRows();
    sendNotification(ApplicationFacade::SAVE_GRAPES_VALUE);
    sendNotification(ApplicationFacade::SAVE_OWN_SKIN_LIST);
    data.trackingData().setSkinUnlockedName(skin.heroSkin_Id());
    sendNotification(ApplicationFacade::TRACK_SKIN_UNLOCK_EVENT);
}

// Only an owned skin can be chosen; paging past one that is not owned keeps the earlier choice.
void ScreenMediatorLabor::chooseSkin(const SkinData& skin) {
    if (!skin.isOwn()) {
        return;
    }
    GameData& data = gameData();
    data.setChangeToSkinId(skin.heroSkin_Id());
    data.setChangeSkin(true);
}

// Leads a new player with Accuracy still at level 0 to the juice bottle while the coins fall short of its
// price, and to the forge once they reach it. Arrows are not cleared first: with neither condition an arrow
// on the screen stays, and one taken off is not shown again on this visit.
void ScreenMediatorLabor::applyTutorialRule() {
    const GameData& data = gameData();
    if (data.isTutorialCompleated()) {
        return;
    }
    const std::int32_t gold = data.goldAmount();
    const std::int32_t grapes = data.grapesAmount();
    const std::int32_t accuracyLvl = data.shurikenData().accuracy_lvl();
    const std::int32_t accuracyPrice =
        ShurikenUtil::getUpgradePrice(ShurikenUtil::TITEL_ACCURACY, accuracyLvl);
    if (accuracyLvl == 0 && gold < accuracyPrice && grapes > 0) {
        view()->activeBuyCoinsTutorialArrow();
    }
    if (accuracyLvl == 0 && gold >= accuracyPrice) {
        view()->activeGoToForgeTutorialArrow();
    }
}

} // namespace game
