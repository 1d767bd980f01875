#pragma once

#include "game/mediators/popups/PopUpBaseMediator.h"
#include "game/view/popup/ArenaFinishedPopUp.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace game {

// The result pop-up's controller: one free digging per pop-up that uncovers one to six finds, one per dig
// cycle, each credited at once (coins and grapes to the fight's loot and the player, potions started).
// The player's first result is the tutorial: one find, always grapes, and no way out before it is made.
class PopUpMediatorArenaFinished : public PopUpBaseMediator {
public:
    static constexpr const char* SHOVEL_FREE_TEXT = "(Free)";
    static constexpr const char* DIGGING_STARTED_PREFIX = "Digging_Started_";
    static constexpr const char* ITEM_DIGGED_PREFIX = "Item_Digged_";
    static constexpr int MAX_DIG_ITEMS = 6;
    // Results before this many finished fights are the tutorial.
    static constexpr std::int32_t TUTORIAL_ARENAS_LIMIT = 2;

    PopUpMediatorArenaFinished(const std::string& name, std::shared_ptr<ArenaFinishedPopUp> view);
    // Listens to the dig events, shows the shovel's price and sets the tutorial up.
    void onRegister() override;

    bool isTutorialScenario() const { return isTutorialScenario_; }
    int digItemsLootAmount() const { return digItemsLootAmount_; }
    int digItemsCounter() const { return digItemsCounter_; }

private:
    void startDigging();
    void digItem();
    void credit(std::string_view lootName);

    std::shared_ptr<ArenaFinishedPopUp> popUp_;
    bool isTutorialScenario_ = false;
    int digItemsLootAmount_ = 0;
    int digItemsCounter_ = 0;
};

} // namespace game
