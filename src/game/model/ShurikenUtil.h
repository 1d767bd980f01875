#pragma once

#include "game/model/ShurikenData.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class RandomSource;
}

namespace game {

// What the shuriken's eight stats are worth at each upgrade level, what the next upgrade costs in coins
// and how the forge shows the current value. Percentages are whole numbers.
class ShurikenUtil {
public:
    static constexpr std::string_view TITEL_DAMAGE = ShurikenData::TITEL_DAMAGE;
    static constexpr std::string_view TITEL_ACCURACY = ShurikenData::TITEL_ACCURACY;
    static constexpr std::string_view TITEL_CRIT_CHANCE = ShurikenData::TITEL_CRIT_CHANCE;
    static constexpr std::string_view TITEL_CRIT_DAMAGE = ShurikenData::TITEL_CRIT_DAMAGE;
    static constexpr std::string_view TITEL_POISON_CHANCE = ShurikenData::TITEL_POISON_CHANCE;
    static constexpr std::string_view TITEL_POISON_DAMAGE = ShurikenData::TITEL_POISON_DAMAGE;
    static constexpr std::string_view TITEL_FREEZ = ShurikenData::TITEL_FREEZ;
    static constexpr std::string_view TITEL_FREEZ_DAMAGE_MULTIPLIKATOR =
        ShurikenData::TITEL_FREEZ_DAMAGE_MULTIPLIKATOR;

    // The forge sells levels up to this one; the functions below answer for any level.
    static constexpr std::int32_t MAX_UPGRADE_LEVEL = 15;

    static constexpr double BASE_MIN_DAMAGE = 1;
    static constexpr double BASE_MAX_DAMAGE = 2;
    static constexpr double BASE_ACCURACY = 40;
    static constexpr double BASE_ACCURACY_LVL_IMPROVEMENT = 4;
    static constexpr double BASE_CRITICAL_CHANCE = 1;
    static constexpr double BASE_CRITICAL_CHANCE_LVL_IMPROVEMENT = 5;
    static constexpr double BASE_CRITICAL_DAMAGE_BONUS = 2;
    static constexpr double BASE_CRITICAL_DAMAGE_BONUSE_LVL_IMPROVEMENT = 1;
    static constexpr double BASE_POISON_CHANCE = 1;
    static constexpr double BASE_POISON_CHANCE_LVL_IMPROVEMENT = 3;
    static constexpr double BASE_POISON_DAMAGE_MULTIPLIKATOR = 0.2;
    static constexpr double BASE_POISON_DAMAGE_MULTIPLIKATOR_LVL_IMPROVEMENT = 0.15;
    static constexpr std::int32_t BASE_POISON_DURATION = 10;
    static constexpr double BASE_FREEZ_DAMAGE_MULTIPLIKATOR = 2.5;
    static constexpr double BASE_FREEZ_DAMAGE_MULTIPLIKATOR_LVL_IMPROVEMENT = 0.5;
    static constexpr double BASE_FREEZ_EFFECT_CHANCE = 0;
    static constexpr double BASE_FREEZ_EFFECT_LVL_IMPROVEMENT = 2;

    // The green potion multiplies the poison chance and the poison ticks by this.
    static constexpr std::int32_t POTION_POISON_FAKTOR = 2;
    // The blue potion adds this many percent to the freeze chance.
    static constexpr double POTION_FREEZ_CHANCE_BONUS = 35;

    // Price of the upgrade from level L: F1 ^ (L + 1) * (F2 + L / PRIZE_FAKTOR_3), fraction dropped.
    static constexpr double PRIZE_FAKTOR_1_DAMAGE = 1.5;
    static constexpr double PRIZE_FAKTOR_2_DAMAGE = 1.4;
    static constexpr double PRIZE_FAKTOR_1_ACCURACY = 1.43;
    static constexpr double PRIZE_FAKTOR_2_ACCURACY = 2.2;
    static constexpr double PRIZE_FAKTOR_1_CRIT_CHANCE = 1.48;
    static constexpr double PRIZE_FAKTOR_2_CRIT_CHANCE = 2.5;
    static constexpr double PRIZE_FAKTOR_1_CRIT_DAMAGE = 1.5;
    static constexpr double PRIZE_FAKTOR_2_CRIT_DAMAGE = 4;
    static constexpr double PRIZE_FAKTOR_1_POISON_CHANCE = 1.5;
    static constexpr double PRIZE_FAKTOR_2_POISON_CHANCE = 2.8;
    static constexpr double PRIZE_FAKTOR_1_POISON_DAMAGE = 1.5;
    static constexpr double PRIZE_FAKTOR_2_POISON_DAMAGE = 5;
    static constexpr double PRIZE_FAKTOR_1_FREEZ = 1.38;
    static constexpr double PRIZE_FAKTOR_2_FREEZ = 7;
    static constexpr double PRIZE_FAKTOR_1_FREEZ_DAMAGE_MULTIPLIKATOR = 1.45;
    static constexpr double PRIZE_FAKTOR_2_FREEZ_DAMAGE_MULTIPLIKATOR = 6;
    static constexpr double PRIZE_FAKTOR_3 = 10;

    // Coins to go from upgradeLvl to upgradeLvl + 1; a name that is no stat costs 2 * upgradeLvl.
    static std::int32_t getUpgradePrice(std::string_view upgradeTitel, std::int32_t upgradeLvl);
    // The stat's value at upgradeLvl as the forge row shows it ("2-6", "44%", "x1.3").
    static std::string getCurrentUpgradeValue(std::string_view upgradeTitel, std::int32_t upgradeLvl);

    static std::int32_t getAccuracy(const ShurikenData& shurikenData);
    static std::int32_t getCritChance(const ShurikenData& shurikenData);
    static double getCritDamageMultiplikator(const ShurikenData& shurikenData);
    static std::int32_t getPoisonChance(const ShurikenData& shurikenData, bool potionPoisonConsumed);
    // Poison damage per tick as a share of the poisoning hit's damage.
    static double getPoisonDmgMultiplayer(const ShurikenData& shurikenData);
    static std::int32_t getPoisonDuration(const ShurikenData& shurikenData, bool potionPoisonConsumed);
    static std::int32_t getFreezChance(const ShurikenData& shurikenData, bool potionFreezConsumed);
    static double getFreezDamageMultiplikator(const ShurikenData& shurikenData);
    // One hit's damage before the freeze and critical factors: 1 at level 0, 3 * L with the red potion,
    // otherwise any whole number from L to 3 * L with equal chance (one draw from random).
    static std::int32_t computeDamage(const ShurikenData& shurikenData, bool potionDamageConsumed,
                                      engine::RandomSource& random);

private:
    static std::int32_t accuracyAt(std::int32_t level);
    static std::int32_t critChanceAt(std::int32_t level);
    static double critDamageAt(std::int32_t level);
    static std::int32_t poisonChanceAt(std::int32_t level);
    static double poisonShareAt(std::int32_t level);
    static std::int32_t freezChanceAt(std::int32_t level);
    static double freezDamageAt(std::int32_t level);
};

} // namespace game
