/*
 * Turns upgrade levels into prices, display texts and the numbers used in a fight. The private
 * ...At functions hold one linear formula per stat, a base plus a step per level, and both the
 * forge text and most of the getters taking a ShurikenData go through them, so what is shown and
 * what is applied agree. Potions are applied only in the getters, so the forge text shows values
 * without them. Nothing is stored here: results depend on the arguments and, for damage, on the
 * random source passed in.
 */
#include "game/model/ShurikenUtil.h"

#include "engine/core/FixedDecimal.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Saturating.h"

#include <array>
#include <cmath>

namespace game {

namespace {

// One stat's two price constants: growth is raised to a power that rises with the level, base is
// the part the level is added to.
struct PriceFactors {
    std::string_view statName;
    double growth;
    double base;
};

// Searched by name, so the row order is free; the two freeze rows stand in the opposite order to
// STAT_NAMES. A stat left out here would get the fallback price in getUpgradePrice.
constexpr std::array<PriceFactors, 8> PRICE_FACTORS = {{
    {ShurikenUtil::TITEL_DAMAGE, ShurikenUtil::PRIZE_FAKTOR_1_DAMAGE, ShurikenUtil::PRIZE_FAKTOR_2_DAMAGE},
    {ShurikenUtil::TITEL_ACCURACY, ShurikenUtil::PRIZE_FAKTOR_1_ACCURACY,
     ShurikenUtil::PRIZE_FAKTOR_2_ACCURACY},
    {ShurikenUtil::TITEL_CRIT_CHANCE, ShurikenUtil::PRIZE_FAKTOR_1_CRIT_CHANCE,
     ShurikenUtil::PRIZE_FAKTOR_2_CRIT_CHANCE},
    {ShurikenUtil::TITEL_CRIT_DAMAGE, ShurikenUtil::PRIZE_FAKTOR_1_CRIT_DAMAGE,
     ShurikenUtil::PRIZE_FAKTOR_2_CRIT_DAMAGE},
    {ShurikenUtil::TITEL_POISON_CHANCE, ShurikenUtil::PRIZE_FAKTOR_1_POISON_CHANCE,
     ShurikenUtil::PRIZE_FAKTOR_2_POISON_CHANCE},
    {ShurikenUtil::TITEL_POISON_DAMAGE, ShurikenUtil::PRIZE_FAKTOR_1_POISON_DAMAGE,
     ShurikenUtil::PRIZE_FAKTOR_2_POISON_DAMAGE},
    {ShurikenUtil::TITEL_FREEZ, ShurikenUtil::PRIZE_FAKTOR_1_FREEZ, ShurikenUtil::PRIZE_FAKTOR_2_FREEZ},
    {ShurikenUtil::TITEL_FREEZ_DAMAGE_MULTIPLIKATOR, ShurikenUtil::PRIZE_FAKTOR_1_FREEZ_DAMAGE_MULTIPLIKATOR,
     ShurikenUtil::PRIZE_FAKTOR_2_FREEZ_DAMAGE_MULTIPLIKATOR},
}};

// base + step * level in reals, then cut to a whole percentage.
std::int32_t percentAt(double base, double step, std::int32_t level) {
    // Accuracy at level 1 gives 40 + 4 * 1 = 44. The cut comes last, so a fractional step would
    // add up over the levels before being dropped.
    return engine::toInt32(base + step * level);
}

std::string factorText(double factor) {
    return "x" + engine::toFixed(factor, 1);
}

std::string percentText(std::int32_t percent) {
    return std::to_string(percent) + "%";
}

} // namespace

std::int32_t ShurikenUtil::getUpgradePrice(std::string_view upgradeTitel, std::int32_t upgradeLvl) {
    // Held as a double so that level + 1 cannot overflow an integer.
    const double level = upgradeLvl;
    for (const PriceFactors& factors : PRICE_FACTORS) {
        if (factors.statName == upgradeTitel) {
            // For "Base Damage" at level 0 this is 1.5 * 1.4 = 2.1, so 2 coins; at level 4 it is
            // 1.5^5 * (1.4 + 0.4), about 13.67, so 13 coins.
            return engine::toInt32(std::pow(factors.growth, level + 1) *
                                   (factors.base + level / PRIZE_FAKTOR_3));
        }
    }
    return engine::saturatingMul<std::int32_t>(2, upgradeLvl);
}

// Picks the format by stat: damage is a range, the three chances and accuracy are percentages, and
// the three multipliers are factors with one decimal, such as "x3.0" for "Freeze Dmg." at level 1.
// A name that is no stat gives twice the level as a bare number.
std::string ShurikenUtil::getCurrentUpgradeValue(std::string_view upgradeTitel, std::int32_t upgradeLvl) {
    if (upgradeTitel == TITEL_DAMAGE) {
        // The formula below would give "0-0" here, while computeDamage deals 1 at level 0.
        if (upgradeLvl == 0) {
            return "1-1";
        }
        const double level = upgradeLvl;
        // Uses the same bounds as computeDamage and has to change with it. Level 2 gives 2 * 1 = 2
        // and 2 * 2 + 2 = 6, shown as "2-6".
        return std::to_string(engine::toInt32(level * BASE_MIN_DAMAGE)) + "-" +
               std::to_string(engine::toInt32(level * BASE_MAX_DAMAGE + level));
    }
    if (upgradeTitel == TITEL_ACCURACY) {
        return percentText(accuracyAt(upgradeLvl));
    }
    if (upgradeTitel == TITEL_CRIT_CHANCE) {
        return percentText(critChanceAt(upgradeLvl));
    }
    if (upgradeTitel == TITEL_POISON_CHANCE) {
        return percentText(poisonChanceAt(upgradeLvl));
    }
    if (upgradeTitel == TITEL_FREEZ) {
        return percentText(freezChanceAt(upgradeLvl));
    }
    if (upgradeTitel == TITEL_CRIT_DAMAGE) {
        return factorText(critDamageAt(upgradeLvl));
    }
    if (upgradeTitel == TITEL_POISON_DAMAGE) {
        return factorText(poisonShareAt(upgradeLvl));
    }
    if (upgradeTitel == TITEL_FREEZ_DAMAGE_MULTIPLIKATOR) {
        return factorText(freezDamageAt(upgradeLvl));
    }
    return std::to_string(engine::saturatingMul<std::int32_t>(2, upgradeLvl));
}

std::int32_t ShurikenUtil::getAccuracy(const ShurikenData& shurikenData) {
    return accuracyAt(shurikenData.accuracy_lvl());
}

std::int32_t ShurikenUtil::getCritChance(const ShurikenData& shurikenData) {
    return critChanceAt(shurikenData.critical_chance_lvl());
}

double ShurikenUtil::getCritDamageMultiplikator(const ShurikenData& shurikenData) {
    return critDamageAt(shurikenData.critical_damage_bonus_lvl());
}

// Doubles the chance after it was cut to a whole number: level 2 gives 1 + 3 * 2 = 7, or 14 with
// the potion. The result is not capped at 100.
std::int32_t ShurikenUtil::getPoisonChance(const ShurikenData& shurikenData, bool potionPoisonConsumed) {
    const std::int32_t chance = poisonChanceAt(shurikenData.poison_chance_lvl());
    return potionPoisonConsumed ? engine::saturatingMul(POTION_POISON_FAKTOR, chance) : chance;
}

double ShurikenUtil::getPoisonDmgMultiplayer(const ShurikenData& shurikenData) {
    return poisonShareAt(shurikenData.poison_damage_multiplikator_lvl());
}

// The level plays no part: the duration is 10, or 20 with the potion.
std::int32_t ShurikenUtil::getPoisonDuration(const ShurikenData&, bool potionPoisonConsumed) {
    return potionPoisonConsumed ? POTION_POISON_FAKTOR * BASE_POISON_DURATION : BASE_POISON_DURATION;
}

// The potion's bonus is added to the base instead of multiplying the chance, so it helps even at
// level 0: level 3 gives 6, or 35 + 6 = 41 with the potion. Without the potion the result equals
// freezChanceAt, which the forge text uses.
std::int32_t ShurikenUtil::getFreezChance(const ShurikenData& shurikenData, bool potionFreezConsumed) {
    const double bonus = potionFreezConsumed ? POTION_FREEZ_CHANCE_BONUS : 0.0;
    return percentAt(BASE_FREEZ_EFFECT_CHANCE + bonus, BASE_FREEZ_EFFECT_LVL_IMPROVEMENT,
                     shurikenData.freez_lvl());
}

double ShurikenUtil::getFreezDamageMultiplikator(const ShurikenData& shurikenData) {
    return freezDamageAt(shurikenData.freez_damage_multiplikator_lvl());
}

std::int32_t ShurikenUtil::computeDamage(const ShurikenData& shurikenData, bool potionDamageConsumed,
                                         engine::RandomSource& random) {
    const double level = shurikenData.damage_lvl();
    // Returns before any draw, so at level 0 the random source does not advance and the potion has
    // no effect.
    if (level == 0) {
        return 1;
    }
    const double minDamage = level * BASE_MIN_DAMAGE;
    const double maxDamage = level * BASE_MAX_DAMAGE + level;
    // The potion always gives the upper bound, again without using up a draw.
    if (potionDamageConsumed) {
        return engine::toInt32(maxDamage);
    }
    // The + 1 gives the top value the same share as the others once the fraction is cut. At level
    // 2 this is 2 + r * 5: a draw of 0.5 gives 4.5, so 4, and draws from 0.8 up to below 1 give 6.
    return engine::toInt32(minDamage + random.next() * (maxDamage - minDamage + 1));
}

std::int32_t ShurikenUtil::accuracyAt(std::int32_t level) {
    return percentAt(BASE_ACCURACY, BASE_ACCURACY_LVL_IMPROVEMENT, level);
}

std::int32_t ShurikenUtil::critChanceAt(std::int32_t level) {
    return percentAt(BASE_CRITICAL_CHANCE, BASE_CRITICAL_CHANCE_LVL_IMPROVEMENT, level);
}

double ShurikenUtil::critDamageAt(std::int32_t level) {
    return BASE_CRITICAL_DAMAGE_BONUS + BASE_CRITICAL_DAMAGE_BONUSE_LVL_IMPROVEMENT * level;
}

std::int32_t ShurikenUtil::poisonChanceAt(std::int32_t level) {
    return percentAt(BASE_POISON_CHANCE, BASE_POISON_CHANCE_LVL_IMPROVEMENT, level);
}

// A share of a hit's damage, left uncut: level 2 gives 0.2 + 0.15 * 2 = 0.5. Only the forge text
// rounds it to one decimal.
double ShurikenUtil::poisonShareAt(std::int32_t level) {
    return BASE_POISON_DAMAGE_MULTIPLIKATOR + BASE_POISON_DAMAGE_MULTIPLIKATOR_LVL_IMPROVEMENT * level;
}

std::int32_t ShurikenUtil::freezChanceAt(std::int32_t level) {
    return percentAt(BASE_FREEZ_EFFECT_CHANCE, BASE_FREEZ_EFFECT_LVL_IMPROVEMENT, level);
}

double ShurikenUtil::freezDamageAt(std::int32_t level) {
    return BASE_FREEZ_DAMAGE_MULTIPLIKATOR + BASE_FREEZ_DAMAGE_MULTIPLIKATOR_LVL_IMPROVEMENT * level;
}

} // namespace game
