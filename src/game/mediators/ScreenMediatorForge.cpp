/*
 * Sells shuriken upgrades for coins and steers a new player through the first two of them. An
 * upgrade event from the view is checked against GameData, changes the level and the coins there,
 * and only then goes out as save, header and tracking notifications. The rows and the tutorial
 * arrows are worked out from GameData again after each sale, so the data must be changed before
 * either is refreshed.
 */
#include "game/mediators/ScreenMediatorForge.h"

#include "engine/core/Saturating.h"
#include "game/ApplicationFacade.h"
#include "game/model/DataProxy.h"
#include "game/model/ShurikenUtil.h"
#include "game/view/events/UpgradeShurikenEvent.h"
#include "game/view/screens/GameScreensConfig.h"

#include <optional>

namespace game {

GameData& ScreenMediatorForge::gameData() {
    return ApplicationFacade::getInstance().retrieveProxyAs<DataProxy>(DataProxy::NAME)->gameData();
}

void ScreenMediatorForge::onRegister() {
    listenToView(ScreenForge::GO_BACK_TO_MAIN_MENUE, [this](engine::Event&) {
        sendNotification(ApplicationFacade::SHOW_SCREEN,
                         GameScreensConfig::getInstance().mainMenueScreenConfig());
    });
    listenToView(ScreenForge::GO_TO_LABOR, [this](engine::Event&) {
        sendNotification(ApplicationFacade::SHOW_SCREEN,
                         GameScreensConfig::getInstance().laborScreenConfig());
    });
    refreshRows();
    listenToView(UpgradeShurikenEvent::UPGRADE_SHURIKEN, [this](engine::Event& event) {
        if (const auto* upgradeEvent = dynamic_cast<const UpgradeShurikenEvent*>(&event)) {
            upgrade(upgradeEvent->upgradeName());
        }
    });
    applyTutorialRule();
}

void ScreenMediatorForge::refreshRows() {
    const GameData& data = gameData();
    view()->createOrUpdateForgeRows(data.shurikenData(), data.monsterKilled(), data.goldAmount());
}

// The forge never offers a level past the last one, so the level is not checked here.
void ScreenMediatorForge::upgrade(const std::string& upgradeName) {
    GameData& data = gameData();
    // Stops a name that has no forge row before a level or a price is looked up for it.
    if (!ScreenForge::rowIndexOf(upgradeName)) {
        return;
    }
    const std::int32_t level = data.shurikenData().levelOf(upgradeName);
    // The price belongs to the level held now and is taken before the level goes up. Having
    // exactly the price is enough: 50 coins cover a price of 50 and leave 0.
    const std::int32_t price = ShurikenUtil::getUpgradePrice(upgradeName, level);
    if (price > data.goldAmount()) {
        return;
    }
    const std::int32_t newLevel = engine::saturatingAdd<std::int32_t>(level, 1);
    data.shurikenData().setLevelOf(upgradeName, newLevel);
    // Only the step from level 0 to 1 can unlock a row; going from 1 to 2 gives no index and so no
    // effect below.
    const std::optional<std::size_t> unlocked =
        newLevel == 1 ? ScreenForge::rowUnlockedBy(upgradeName) : std::nullopt;
    data.setGoldAmount(engine::saturatingSub<std::int32_t>(data.goldAmount(), price));

    sendNotification(ApplicationFacade::SAVE_GOLD_VALUE);
    sendNotification(ApplicationFacade::SAVE_SHURIKEN_DATA);
    sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);
    refreshRows();
    if (unlocked) {
        // The index points into the view's row list, so the effect waits until the refresh has
        // brought that list up to date.
        view()->addApearEffectToRow(*view()->forgeRows()[*unlocked]);
    }
    applyTutorialRule();

    // The tracking notification is sent without a body, so name and level have to be stored first.
    data.trackingData().setShurikenUpgradeName(upgradeName);
    data.trackingData().setShurikenUpgradeLevel(newLevel);
    sendNotification(ApplicationFacade::TRACK_SHURIKEN_UPGRADE_EVENT);
}

// Leads a new player to the first Base Damage upgrade, then to the first Accuracy upgrade (through the
// laboratory's coin juice when the coins fall short), then back to the menu. An arrow taken off is not shown
// again on this visit; the go-back arrow stays once shown.
void ScreenMediatorForge::applyTutorialRule() {
    const GameData& data = gameData();
    if (data.isTutorialCompleated()) {
        return;
    }
    view()->removeAllTutorialArrows();
    const std::int32_t gold = data.goldAmount();
    const std::int32_t grapes = data.grapesAmount();
    const std::int32_t damageLvl = data.shurikenData().damage_lvl();
    const std::int32_t accuracyLvl = data.shurikenData().accuracy_lvl();
    const std::int32_t damagePrice = ShurikenUtil::getUpgradePrice(ShurikenUtil::TITEL_DAMAGE, damageLvl);
    const std::int32_t accuracyPrice =
        ShurikenUtil::getUpgradePrice(ShurikenUtil::TITEL_ACCURACY, accuracyLvl);

    // This case and the next two exclude each other, so at most one of their arrows is set. With
    // damage 1, accuracy 0, a price of 100 and 40 coins, the laboratory arrow comes if there are
    // grapes, and none if there are not.
    if (damageLvl == 0 && gold >= damagePrice && data.monsterKilled() > 0) {
        view()->activeDamageUpgradeTutorialArrow();
    }
    if (damageLvl > 0 && accuracyLvl == 0 && gold >= accuracyPrice) {
        view()->activeAccuracyUpgradeTutorialArrow();
    }
    if (damageLvl > 0 && accuracyLvl == 0 && gold < accuracyPrice && grapes > 0) {
        view()->activeGoToLaborTutorialArrow();
    }
    if (accuracyLvl > 0 && damageLvl > 0) {
        view()->activeGoBackTutorialArrow();
    }
    if (accuracyLvl > 0) {
        view()->removeAllTutorialArrows();
    }
}

} // namespace game
