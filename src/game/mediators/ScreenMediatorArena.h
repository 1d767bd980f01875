#pragma once

#include "game/mediators/ViewMediator.h"
#include "game/model/GameData.h"
#include "game/model/PoisonData.h"
#include "game/view/screens/ScreenArena.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

// Controls the arena and holds the combat rules. At registration it sets the fight up for the worn skin and
// the current monster at full hit points and either starts it or, during the player's first three fights,
// shows the arena tutorial first. It then answers every request of the screen (throw or not, miss or not;
// the poison tick; the kill's loot), resolves each hit, kills the monster and raises the level, keeps the
// records, and when the fight has settled saves the game and opens the result pop-up.
class ScreenMediatorArena : public ViewMediator<ScreenArena> {
public:
    // Fights before this many finished ones show the tutorial pop-up first.
    static constexpr std::int32_t TUTORIAL_FIGHTS = 3;
    // A fight that starts with this much karma (inclusive) is sure to hit with its last star while nothing
    // has hurt the monster.
    static constexpr std::int32_t GUARANTEED_HIT_MIN_KARMA = 2;
    static constexpr std::int32_t GUARANTEED_HIT_MAX_KARMA = 5;
    // Loot chances of a hit, in percent.
    static constexpr double LOOT_CHANCE = 15;
    static constexpr double LOOT_CHANCE_FROZEN = 30;
    static constexpr double LOOT_CHANCE_FIRST_HIT = 50;
    // A kill never drops more items than this, so every fight ends; a bigger loot comes in items worth more
    // than one, all together worth the whole loot.
    static constexpr std::int32_t MAX_LOOT_ITEMS_PER_KILL = 300;

    ScreenMediatorArena(const std::string& name, std::shared_ptr<ScreenArena> view)
        : ViewMediator(name, std::move(view)) {}

    // START_ARENA only.
    std::vector<std::string> listNotificationInterests() const override;
    // START_ARENA starts the fight on the screen.
    void handleNotification(const engine::Notification& notification) override;
    // Sets the fight up in its order and starts it or shows the tutorial pop-up.
    void onRegister() override;

    std::int32_t startMonsterHP() const { return startMonsterHP_; }
    std::int32_t collectedKarma() const { return collectedKarma_; }
    std::int32_t damageDealt() const { return damageDealt_; }
    bool monsterIsFrozen() const { return monsterIsFrozen_; }
    const std::vector<PoisonData>& poisonDataArray() const { return poisonDataArray_; }
    bool firstLootBonus() const { return firstLootBonus_; }
    bool monsterKilled() const { return monsterKilled_; }
    // What the kill's loot still to come is worth, and in how many items it comes.
    std::int32_t afterKillLootAmount() const { return afterKillLootAmount_; }
    std::int32_t afterKillLootItems() const { return afterKillLootItems_; }
    bool isFirstArenaScenario() const { return isFirstArenaScenario_; }

private:
    static GameData& gameData();
    void onShurikenRequest();
    void onShurikenHit();
    void onPoisonRequest();
    void onLootRequest();
    void onCoinCollected(std::int32_t worth);
    void onGrapesCollected(std::int32_t worth);
    void onFightOver();
    void createLootItem(std::int32_t worth = 1);
    void damageMonster(std::int32_t amount);
    void updateHighScores();
    void showTutorialPopUp();
    void showResultPopUp();

    std::int32_t startMonsterHP_ = 0;
    std::int32_t collectedKarma_ = 0;
    std::int32_t damageDealt_ = 0;
    bool monsterIsFrozen_ = false;
    std::vector<PoisonData> poisonDataArray_;
    bool firstLootBonus_ = true;
    bool monsterKilled_ = false;
    std::int32_t afterKillLootAmount_ = 0;
    std::int32_t afterKillLootItems_ = 0;
    bool isFirstArenaScenario_ = false;
};

} // namespace game
