#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "game/view/components/header/PotionResourcesTopItem.h"
#include "game/view/components/header/ResourcesItem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

// The strip along the top of every screen: coins or karma at the left edge, grapes or the monster's hit
// points at the right edge, and a row of four potion countdowns at the very top. Which amounts show
// depends on the screen; a countdown shows while its potion runs. It shows only what it is told.
class ResourcesHeader : public engine::Sprite {
public:
    // Distance of the amounts from the top of the stage.
    static constexpr double ITEMS_Y = 25;
    // Gap between two potion countdowns of the top row.
    static constexpr double POTION_GAP = 10;

    // What one potion update said.
    struct PotionTime {
        double endDate = 0;
        bool isActive = false;
    };

    explicit ResourcesHeader(double width);
    ~ResourcesHeader() override;

    void updateGoldValue(std::int32_t value);
    void updateGrapesValue(std::int32_t value);
    void updateKarmaValue(std::int32_t value);
    void updateMonsterHPValue(std::int32_t value);
    // A countdown shows exactly while its potion runs, with the time left until endDate on the wall clock.
    void updatePotionDamageTime(double endDate, bool isActive);
    void updatePotionPoisonTime(double endDate, bool isActive);
    void updatePotionFreezTime(double endDate, bool isActive);
    void updatePotionLootTime(double endDate, bool isActive);
    // Chooses the amounts that the screen with this id shows; an id of no screen hides every item, the
    // countdowns too, until a screen of the game is shown again.
    void updateHeaderForActualScreen(const std::string& screenId);

    double headerWidth() const { return headerWidth_; }
    std::int32_t goldValue() const { return gold_; }
    std::int32_t grapesValue() const { return grapes_; }
    std::int32_t karmaValue() const { return karma_; }
    std::int32_t monsterHPValue() const { return monsterHP_; }
    PotionTime potionDamageTime() const { return potionDamage_; }
    PotionTime potionPoisonTime() const { return potionPoison_; }
    PotionTime potionFreezTime() const { return potionFreez_; }
    PotionTime potionLootTime() const { return potionLoot_; }
    const std::string& actualScreen() const { return actualScreen_; }

    const std::shared_ptr<ResourcesItem>& goldItem() const { return goldItem_; }
    const std::shared_ptr<ResourcesItem>& karmaItem() const { return karmaItem_; }
    const std::shared_ptr<ResourcesItem>& monsterHPItem() const { return monsterHPItem_; }
    const std::shared_ptr<ResourcesItem>& grapesItem() const { return grapesItem_; }
    const std::shared_ptr<PotionResourcesTopItem>& potionDamageItem() const { return potionDamageItem_; }
    const std::shared_ptr<PotionResourcesTopItem>& potionLootItem() const { return potionLootItem_; }
    const std::shared_ptr<PotionResourcesTopItem>& potionFreezItem() const { return potionFreezItem_; }
    const std::shared_ptr<PotionResourcesTopItem>& potionPoisonItem() const { return potionPoisonItem_; }

private:
    void updatePotion(PotionResourcesTopItem& item, PotionTime& time, double endDate, bool isActive);
    void showPotion(PotionResourcesTopItem& item, const PotionTime& time) const;

    double headerWidth_;
    std::int32_t gold_ = 0, grapes_ = 0, karma_ = 0, monsterHP_ = 0;
    PotionTime potionDamage_, potionPoison_, potionFreez_, potionLoot_;
    std::string actualScreen_;
    // Whether the screen shown is one of the game's five; the countdowns show only on those.
    bool knownScreen_ = false;

    std::shared_ptr<ResourcesItem> goldItem_;
    std::shared_ptr<ResourcesItem> karmaItem_;
    std::shared_ptr<ResourcesItem> monsterHPItem_;
    std::shared_ptr<ResourcesItem> grapesItem_;
    std::shared_ptr<PotionResourcesTopItem> potionDamageItem_;
    std::shared_ptr<PotionResourcesTopItem> potionLootItem_;
    std::shared_ptr<PotionResourcesTopItem> potionFreezItem_;
    std::shared_ptr<PotionResourcesTopItem> potionPoisonItem_;
};

} // namespace game
