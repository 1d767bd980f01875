/*
 * Checks what a shuriken upgrade costs, what the forge shows for it and what it does in combat.
 * Prices and texts are asked for by stat name and level, whereas the combat getters take a
 * ShurikenData and find the level in it themselves. A table covers the first group; a fresh record
 * and one with a different level in each field cover the second. Damage also depends on a roll, so
 * it has its own tests with scripted and seeded numbers.
 */
#include "game/model/ShurikenUtil.h"
#include "engine/core/ScriptedRandom.h"
#include "engine/core/SeededRandom.h"
#include "game/model/ShurikenData.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::ScriptedRandom;
using game::ShurikenData;
using game::ShurikenUtil;

// Serves both as an extreme level to put in and as the ceiling expected back.
constexpr std::int32_t INT32_MAX_VALUE = std::numeric_limits<std::int32_t>::max();

struct StatCase {
    // A plain name and not an enumeration, so a row can also ask for a stat that does not exist.
    std::string_view stat;
    std::int32_t level;
    std::optional<std::int32_t> price; // unset where only the text is checked
    const char* text;                  // nullptr where only the price is checked
};

// Every stat at level 0, the prices the forge is known to ask, and the shown values.
const std::vector<StatCase> STAT_CASES = {
    {ShurikenData::TITEL_DAMAGE, 0, 2, "1-1"},
    {ShurikenData::TITEL_DAMAGE, 1, 3, "1-3"},
    {ShurikenData::TITEL_DAMAGE, 2, 5, "2-6"},
    {ShurikenData::TITEL_DAMAGE, 3, 8, "3-9"},
    {ShurikenData::TITEL_DAMAGE, 4, 13, nullptr},
    {ShurikenData::TITEL_DAMAGE, 5, 21, nullptr},
    {ShurikenData::TITEL_DAMAGE, 14, 1226, nullptr},
    {ShurikenData::TITEL_DAMAGE, 15, 1904, "15-45"},
    {ShurikenData::TITEL_ACCURACY, 0, 3, "40%"},
    {ShurikenData::TITEL_ACCURACY, 1, 4, "44%"},
    {ShurikenData::TITEL_ACCURACY, 2, 7, "48%"},
    {ShurikenData::TITEL_ACCURACY, 3, 10, nullptr},
    {ShurikenData::TITEL_ACCURACY, 4, 15, nullptr},
    {ShurikenData::TITEL_ACCURACY, 15, std::nullopt, "100%"},
    {ShurikenData::TITEL_CRIT_CHANCE, 0, 3, "1%"}, // 1.48 * 2.5 = 3.7
    {ShurikenData::TITEL_CRIT_CHANCE, 3, std::nullopt, "16%"},
    {ShurikenData::TITEL_CRIT_DAMAGE, 0, 6, "x2.0"}, // 1.5 * 4, exactly 6
    {ShurikenData::TITEL_CRIT_DAMAGE, 15, std::nullopt, "x17.0"},
    {ShurikenData::TITEL_POISON_CHANCE, 0, 4, "1%"}, // 1.5 * 2.8 = 4.2
    {ShurikenData::TITEL_POISON_CHANCE, 2, std::nullopt, "7%"},
    {ShurikenData::TITEL_POISON_DAMAGE, 0, 7, "x0.2"},             // 1.5 * 5 = 7.5
    {ShurikenData::TITEL_POISON_DAMAGE, 1, std::nullopt, "x0.3"},  // just below 0.35
    {ShurikenData::TITEL_POISON_DAMAGE, 7, std::nullopt, "x1.3"},  // exactly 1.25: the half goes up
    {ShurikenData::TITEL_POISON_DAMAGE, 15, std::nullopt, "x2.5"}, // just above 2.45
    {ShurikenData::TITEL_FREEZ, 0, 9, "0%"},
    {ShurikenData::TITEL_FREEZ, 5, std::nullopt, "10%"},
    {ShurikenData::TITEL_FREEZ, 14, 1053, nullptr},
    {ShurikenData::TITEL_FREEZ_DAMAGE_MULTIPLIKATOR, 0, 8, "x2.5"}, // 1.45 * 6 = 8.7
    {ShurikenData::TITEL_FREEZ_DAMAGE_MULTIPLIKATOR, 1, std::nullopt, "x3.0"},
    {ShurikenData::TITEL_FREEZ_DAMAGE_MULTIPLIKATOR, 15, std::nullopt, "x10.0"},
    {"Speed", 4, 8, "8"}, // no stat: 2 * level for both
};

TEST(ShurikenUtil, PricesAndShownValuesOfAllEightStats) {
    // The texts follow simple lines: accuracy is 40 + 4 * level, so level 15 shows 100%; crit
    // chance is 1 + 5 * level, so level 3 shows 16%. Prices drop their fraction, as 8.7 becoming 8
    // shows, while the one-decimal factors are rounded.
    for (const StatCase& c : STAT_CASES) {
        SCOPED_TRACE(std::string(c.stat) + " level " + std::to_string(c.level));
        if (c.price) {
            EXPECT_EQ(ShurikenUtil::getUpgradePrice(c.stat, c.level), *c.price);
        }
        if (c.text != nullptr) {
            EXPECT_EQ(ShurikenUtil::getCurrentUpgradeValue(c.stat, c.level), c.text);
        }
    }
}

TEST(ShurikenUtil, AllFifteenDamageUpgradesCost3406) {
    std::int32_t total = 0;
    // The price at a level pays for the step to the next one, so levels 0 to 14 make fifteen
    // purchases. The table's price for level 15, 1904, is not part of the sum.
    for (std::int32_t level = 0; level < ShurikenUtil::MAX_UPGRADE_LEVEL; ++level) {
        total += ShurikenUtil::getUpgradePrice(ShurikenData::TITEL_DAMAGE, level);
    }
    EXPECT_EQ(total, 3406);
}

TEST(ShurikenUtil, LevelsFarBeyondTheForgeSaturateInsteadOfOverflowing) {
    for (std::string_view stat : ShurikenData::STAT_NAMES) {
        SCOPED_TRACE(std::string(stat));
        EXPECT_EQ(ShurikenUtil::getUpgradePrice(stat, INT32_MAX_VALUE), INT32_MAX_VALUE);
        // Here only some text is required; exact saturated texts are checked for two names below.
        EXPECT_FALSE(ShurikenUtil::getCurrentUpgradeValue(stat, INT32_MAX_VALUE).empty());
    }
    EXPECT_EQ(ShurikenUtil::getUpgradePrice("Speed", INT32_MAX_VALUE), INT32_MAX_VALUE);
    EXPECT_EQ(ShurikenUtil::getCurrentUpgradeValue("Speed", INT32_MAX_VALUE),
              std::to_string(INT32_MAX_VALUE));
    // 40 + 4 * level is far too large for this level, so the number stops at the limit before the
    // percent sign is added.
    EXPECT_EQ(ShurikenUtil::getCurrentUpgradeValue(ShurikenData::TITEL_ACCURACY, INT32_MAX_VALUE),
              std::to_string(INT32_MAX_VALUE) + "%");
}

// Expected results for one shuriken. The tests fill it by position, so a reordered field would
// shift their numbers without a compile error.
struct CombatStats {
    std::int32_t accuracy;
    std::int32_t critChance;
    double critFactor;
    std::int32_t poisonChance;
    std::int32_t poisonChanceWithPotion;
    double poisonShare;
    std::int32_t freezChance;
    std::int32_t freezChanceWithPotion;
    double freezFactor;
};

// Compares the combat getters apart from damage. These are expectations and not assertions, so one
// run lists each value that differs. The poison durations are constants here because they follow
// from the potion flag alone: 10 without it, 20 with it.
void expectStats(const ShurikenData& data, const CombatStats& want) {
    EXPECT_EQ(ShurikenUtil::getAccuracy(data), want.accuracy);
    EXPECT_EQ(ShurikenUtil::getCritChance(data), want.critChance);
    EXPECT_DOUBLE_EQ(ShurikenUtil::getCritDamageMultiplikator(data), want.critFactor);
    EXPECT_EQ(ShurikenUtil::getPoisonChance(data, false), want.poisonChance);
    EXPECT_EQ(ShurikenUtil::getPoisonChance(data, true), want.poisonChanceWithPotion);
    EXPECT_DOUBLE_EQ(ShurikenUtil::getPoisonDmgMultiplayer(data), want.poisonShare);
    EXPECT_EQ(ShurikenUtil::getPoisonDuration(data, false), 10);
    EXPECT_EQ(ShurikenUtil::getPoisonDuration(data, true), 20);
    EXPECT_EQ(ShurikenUtil::getFreezChance(data, false), want.freezChance);
    EXPECT_EQ(ShurikenUtil::getFreezChance(data, true), want.freezChanceWithPotion);
    EXPECT_DOUBLE_EQ(ShurikenUtil::getFreezDamageMultiplikator(data), want.freezFactor);
}

TEST(ShurikenUtil, CombatValuesOfAFreshShuriken) {
    // A default record has every stat at level 0. The two potions work differently: poison chance
    // is doubled, 1 to 2 here and 16 to 32 in the next test, while freeze chance gains 35 points,
    // 0 to 35 here and 16 to 51 there.
    expectStats(ShurikenData{}, {40, 1, 2.0, 1, 2, 0.2, 0, 35, 2.5});
}

TEST(ShurikenUtil, EachCombatValueReadsItsOwnLevel) {
    // A different level in every field, so a getter reading the wrong one shows.
    ShurikenData data;
    // Levels are handed out by position in STAT_NAMES, 1 for the first name and 8 for the last.
    for (std::size_t i = 0; i < ShurikenData::STAT_NAMES.size(); ++i) {
        data.setLevelOf(ShurikenData::STAT_NAMES[i], static_cast<std::int32_t>(i) + 1);
    }
    // The numbers below rest on the order of STAT_NAMES, so two positions are confirmed first.
    ASSERT_EQ(data.accuracy_lvl(), 2);
    ASSERT_EQ(data.freez_lvl(), 8);
    // accuracy 2, crit chance 3, crit damage 4, poison chance 5, poison share 6, freeze factor 7, freeze 8
    expectStats(data, {48, 16, 6.0, 16, 32, 0.2 + 0.15 * 6, 16, 51, 6.0});
    // The poison ticks do not depend on any level.
    data.setPoison_damage_multiplikator_lvl(15);
    data.setPoison_chance_lvl(15);
    EXPECT_EQ(ShurikenUtil::getPoisonDuration(data, false), 10);
}

TEST(ShurikenUtil, DamageWithoutRollAtLevelZeroOrWithTheRedPotion) {
    ScriptedRandom noRolls; // throws if a roll is taken
    ShurikenData data;
    // At level 0 the lowest and the highest damage are both 1, which leaves nothing to roll.
    EXPECT_EQ(ShurikenUtil::computeDamage(data, false, noRolls), 1);
    EXPECT_EQ(ShurikenUtil::computeDamage(data, true, noRolls), 1);
    data.setDamage_lvl(1);
    // The red potion gives the top of the range, 3 * level, without a draw.
    EXPECT_EQ(ShurikenUtil::computeDamage(data, true, noRolls), 3);
    data.setDamage_lvl(15);
    EXPECT_EQ(ShurikenUtil::computeDamage(data, true, noRolls), 45);
}

TEST(ShurikenUtil, RolledDamageSpansLevelToThreeTimesLevel) {
    struct RollCase {
        std::int32_t level;
        double roll;
        std::int32_t damage;
    };
    // Damage is level + floor(roll * (2 * level + 1)). At level 5, 0.5 * 11 = 5.5 adds 5 and gives
    // 10; at level 1, 0.34 * 3 = 1.02 adds 1 and gives 2, while 0.3333 still adds nothing.
    const std::vector<RollCase> cases = {
        {1, 0.0, 1}, {1, 0.3333, 1}, {1, 0.34, 2},       {1, 0.6666, 2},      {1, 0.9999999, 3},
        {5, 0.0, 5}, {5, 0.5, 10},   {5, 0.9999999, 15}, {15, 0.9999999, 45},
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " roll " + std::to_string(c.roll));
        ShurikenData data;
        data.setDamage_lvl(c.level);
        ScriptedRandom random({c.roll});
        EXPECT_EQ(ShurikenUtil::computeDamage(data, false, random), c.damage);
        // One hit takes exactly one roll.
        EXPECT_EQ(random.remaining(), 0u);
    }
}

TEST(ShurikenUtil, LevelOneDamageIsOneTwoOrThreeEquallyOften) {
    engine::SeededRandom random(2024);
    ShurikenData data;
    data.setDamage_lvl(1);
    constexpr int DRAWS = 30000;
    // Four slots let the damage serve as the index directly; slot 0 stays empty.
    std::array<int, 4> counts{};
    for (int i = 0; i < DRAWS; ++i) {
        const std::int32_t damage = ShurikenUtil::computeDamage(data, false, random);
        // The range is asserted before the value is used as an index, so a wrong damage ends the
        // test instead of writing outside the array.
        ASSERT_GE(damage, 1);
        ASSERT_LE(damage, 3);
        ++counts[static_cast<std::size_t>(damage)];
    }
    for (int damage = 1; damage <= 3; ++damage) {
        // About 10000 hits are expected for each value, with 600 allowed either way.
        EXPECT_NEAR(counts[static_cast<std::size_t>(damage)] / double(DRAWS), 1.0 / 3.0, 0.02) << damage;
    }
}

} // namespace
