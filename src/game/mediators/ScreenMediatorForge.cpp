#include "game/mediators/ScreenMediatorForge.h"

#include "engine/core/Saturating.h"
#include "game/ApplicationFacade.h"
#include "game/model/DataProxy.h"
#include "game/model/ShurikenUtil.h"
#include "game/model/TutorialUtil.h"
#include "game/view/events/UpgradeShurikenEvent.h"
#include "game/view/screens/GameScreensConfig.h"

#include <optional>

namespace game {

GameData& ScreenMediatorForge::gameData() {
    return DataProxy::of(ApplicationFacade::getInstance());
}

void ScreenMediatorForge::onRegister() {
    showScreenOn(ScreenForge::GO_BACK_TO_MAIN_MENUE, &GameScreensConfig::mainMenueScreenConfig);
    showScreenOn(ScreenForge::GO_TO_LABOR, &GameScreensConfig::laborScreenConfig);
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
// again on this visit; taking the arrows off leaves the go-back arrow, so it stays once shown.
void ScreenMediatorForge::applyTutorialRule() {
    const GameData& data = gameData();
    if (data.isTutorialCompleated()) {
        return;
    }
    view()->removeAllTutorialArrows();
    switch (TutorialUtil::getTutorialStep(data)) {
    case TutorialUtil::TutorialStep::UpgradeDamage:
        view()->activeDamageUpgradeTutorialArrow();
        break;
    case TutorialUtil::TutorialStep::UpgradeAccuracy:
        view()->activeAccuracyUpgradeTutorialArrow();
        break;
    case TutorialUtil::TutorialStep::BuyCoinsInLabor:
        view()->activeGoToLaborTutorialArrow();
        break;
    case TutorialUtil::TutorialStep::BothUpgradesBought:
        view()->activeGoBackTutorialArrow();
        break;
    case TutorialUtil::TutorialStep::None:
        break;
    }
    // With Accuracy bought before Base Damage the damage arrow goes again at once; the go-back arrow stays.
    if (data.shurikenData().accuracy_lvl() > 0) {
        view()->removeAllTutorialArrows();
    }
}

} // namespace game
