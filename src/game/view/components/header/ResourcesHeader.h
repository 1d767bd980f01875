#pragma once

#include "engine/display/DisplayObjectContainer.h"

#include <cstdint>
#include <string>

namespace game {

// The resources header at the top of every screen. It keeps what it was last told to show; its amounts,
// icons and potion countdowns are drawn once their pictures and fonts exist.
class ResourcesHeader : public engine::Sprite {
public:
    explicit ResourcesHeader(double width) : headerWidth_(width) {}

    void updateGoldValue(std::int32_t value) { gold_ = value; }
    void updateGrapesValue(std::int32_t value) { grapes_ = value; }
    void updateKarmaValue(std::int32_t value) { karma_ = value; }
    void updateMonsterHPValue(std::int32_t value) { monsterHP_ = value; }
    void updatePotionDamageTime(double endDate, bool isActive) { potionDamage_ = {endDate, isActive}; }
    void updatePotionPoisonTime(double endDate, bool isActive) { potionPoison_ = {endDate, isActive}; }
    void updatePotionFreezTime(double endDate, bool isActive) { potionFreez_ = {endDate, isActive}; }
    void updatePotionLootTime(double endDate, bool isActive) { potionLoot_ = {endDate, isActive}; }
    // Chooses the items that the screen with this id shows.
    void updateHeaderForActualScreen(const std::string& screenId) { actualScreen_ = screenId; }

    struct PotionTime {
        double endDate = 0;
        bool isActive = false;
    };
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

private:
    double headerWidth_;
    std::int32_t gold_ = 0, grapes_ = 0, karma_ = 0, monsterHP_ = 0;
    PotionTime potionDamage_, potionPoison_, potionFreez_, potionLoot_;
    std::string actualScreen_;
};

} // namespace game
