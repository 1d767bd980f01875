#include "game/mediators/popups/PopUpMediatorArenaFinished.h"

#include "engine/core/Saturating.h"
#include "game/ApplicationFacade.h"
#include "game/model/DataProxy.h"
#include "game/model/LootUtil.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

struct PotionFind {
    std::string_view lootName;
    const char* notification;
};

// Pairs each potion's loot name with the notification that applies it. credit handles coins and
// grapes before it searches here, and a name found in neither place credits nothing.
const std::array<PotionFind, 4> POTION_FINDS = {{
    {LootUtil::SHOVEL_LOOT_RED_POTION, ApplicationFacade::APPLAY_RED_POTION},
    {LootUtil::SHOVEL_LOOT_GOLD_POTION, ApplicationFacade::APPLAY_GOLD_POTION},
    {LootUtil::SHOVEL_LOOT_BLUE_POTION, ApplicationFacade::APPLAY_BLUE_POTION},
    {LootUtil::SHOVEL_LOOT_GREEN_POTION, ApplicationFacade::APPLAY_GREEN_POTION},
}};

engine::Services& services() {
    return ApplicationFacade::getInstance().services();
}

GameData& gameData() {
    return DataProxy::of(ApplicationFacade::getInstance());
}

} // namespace

// The base takes its own copy of the pointer before view is moved into popUp_, which keeps the
// derived type that the base's BasePopUp pointer does not offer.
PopUpMediatorArenaFinished::PopUpMediatorArenaFinished(const std::string& name,
                                                       std::shared_ptr<ArenaFinishedPopUp> view)
    : PopUpBaseMediator(name, view), popUp_(std::move(view)) {}

void PopUpMediatorArenaFinished::onRegister() {
    PopUpBaseMediator::onRegister();
    listenToView(ArenaFinishedPopUp::START_DIGGING, [this](engine::Event&) { startDigging(); });
    listenToView(ArenaFinishedPopUp::ASKING_FOR_DIGGED_ITEM, [this](engine::Event&) { digItem(); });

    // The fight that led here has been counted already, so this holds for the first result only.
    isTutorialScenario_ = gameData().statisticData().arenasPlayAmount() < TUTORIAL_ARENAS_LIMIT;
    popUp_->setShovelText(SHOVEL_FREE_TEXT);
    if (isTutorialScenario_) {
        popUp_->closeButton()->setVisible(false);
        popUp_->activeShovelTutorialArrow();
    }
}

void PopUpMediatorArenaFinished::startDigging() {
    popUp_->startDiggingMainLoop();
    // A draw of 0.5 gives 0.5 * 6 + 1 = 4 finds. The clamp holds the result within 1 to 6 even for
    // a draw of 1.0, which would otherwise give 7.
    digItemsLootAmount_ =
        isTutorialScenario_
            ? 1
            : std::clamp(engine::saturatingCast<int>(services().random.next() * MAX_DIG_ITEMS + 1), 1,
                         MAX_DIG_ITEMS);
    digItemsCounter_ = 0;
    popUp_->addDigBarItems(digItemsLootAmount_);
    sendNotification(ApplicationFacade::TRACK_DIGGING_EVENT,
                     DIGGING_STARTED_PREFIX + std::to_string(digItemsLootAmount_));
}

void PopUpMediatorArenaFinished::digItem() {
    // With three finds the counter passes through 0, 1 and 2, and digging is stopped at 2. A
    // request that still comes after that credits nothing and only raises the counter.
    if (digItemsCounter_ < digItemsLootAmount_) {
        std::string_view name = LootUtil::getShovelLootName(services().random);
        // A digging of one find never gives a single coin, and the tutorial's find is always grapes.
        if (isTutorialScenario_ || (digItemsLootAmount_ == 1 && name == LootUtil::SHOVEL_LOOT_COIN)) {
            name = LootUtil::SHOVEL_LOOT_GRAPES;
        }
        // Tracking, credit and icon all use the name left after the swap to grapes, so they agree
        // on the same find.
        sendNotification(ApplicationFacade::TRACK_DIGGING_EVENT, ITEM_DIGGED_PREFIX + std::string(name));
        credit(name);
        popUp_->setDiggedItemDataOnIndex(LootUtil::getShovelLootIconClass(name), digItemsCounter_);
        if (digItemsCounter_ == digItemsLootAmount_ - 1) {
            popUp_->stopDigging();
            if (isTutorialScenario_) {
                popUp_->activeCloseButtonTutorialArrow();
            }
        }
    }
    ++digItemsCounter_;
}

void PopUpMediatorArenaFinished::credit(std::string_view lootName) {
    GameData& data = gameData();
    if (lootName == LootUtil::SHOVEL_LOOT_COIN) {
        // The fight's total stops at the int32 limit instead of wrapping. It is raised before the
        // view is updated so that the pop-up shows this coin too, while the notification carries
        // only the one coin gained.
        data.setArenaCollectedLootGold(engine::saturatingAdd<std::int32_t>(data.arenaCollectedLootGold(), 1));
        sendNotification(ApplicationFacade::ADD_COINS_AMOUNT, std::int32_t{1});
        popUp_->updateTreasureBigItem(data.arenaCollectedLootGold(), data.arenaCollectedLootGrapes());
        return;
    }
    if (lootName == LootUtil::SHOVEL_LOOT_GRAPES) {
        data.setArenaCollectedLootGrapes(
            engine::saturatingAdd<std::int32_t>(data.arenaCollectedLootGrapes(), 1));
        sendNotification(ApplicationFacade::ADD_GRAPES_AMOUNT, std::int32_t{1});
        popUp_->updateTreasureBigItem(data.arenaCollectedLootGold(), data.arenaCollectedLootGrapes());
        return;
    }
    for (const PotionFind& potion : POTION_FINDS) {
        if (lootName == potion.lootName) {
            sendNotification(potion.notification);
            return;
        }
    }
}

} // namespace game
