/*
 * Pins down the loot rules: how many items a kill drops at a level, what an arena drop turns into,
 * what the shovel digs up, and which icon and laboratory price go with each potion. Boundary tests
 * feed exact rolls through ScriptedRandom, while the share tests draw thousands of times from a
 * generator with a fixed seed and allow a tolerance. Names are largely written out as literals, so
 * a constant whose text changes fails here instead of agreeing with itself.
 */
#include "game/model/LootUtil.h"
#include "art/ArtClasses.h"
#include "engine/core/ScriptedRandom.h"
#include "engine/core/SeededRandom.h"
#include "game/model/LaborUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::ScriptedRandom;
using game::LaborUtil;
using game::LootUtil;

TEST(LootUtil, KillsDropTwoItemsMorePerLevel) {
    // The rule is 2 * level + 2, so level 10 gives 22. The last row holds the upper limit: twice
    // the largest level does not fit 32 bits, and the result has to stay at the largest value
    // instead of wrapping.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
        {0, 2},
        {1, 4},
        {2, 6},
        {10, 22},
        {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()}};
    for (const auto& [level, items] : cases) {
        EXPECT_EQ(LootUtil::getLootForLevel(level), items) << level;
    }
}

TEST(LootUtil, ArenaDropIsACoinWhenTenTimesTheRollIsAtMostEight) {
    // The upper edge of the coin range is inclusive: 10 * 0.8 = 8 is still a coin, 10 * 0.81 = 8.1
    // is grapes.
    const std::vector<std::pair<double, LootUtil::ArenaLootKind>> cases = {
        {0.0, LootUtil::ArenaLootKind::Coin},
        {0.8, LootUtil::ArenaLootKind::Coin},
        {0.81, LootUtil::ArenaLootKind::Grapes},
        {0.9999999, LootUtil::ArenaLootKind::Grapes},
    };
    for (const auto& [roll, kind] : cases) {
        ScriptedRandom random({roll});
        EXPECT_EQ(LootUtil::getLootArenaItemKind(random), kind) << roll;
    }
    // The tutorial variant takes no random source, so its kind is fixed.
    EXPECT_EQ(LootUtil::getTutorialScenarioLootArenaItemKind(), LootUtil::ArenaLootKind::Coin);
}

TEST(LootUtil, ShovelFindAtTheRollBoundaries) {
    struct RollCase {
        std::vector<double> rolls; // a potion takes a second roll for its colour
        std::string_view find;
    };
    // The first roll picks the group: below 0.1 a potion, below 0.2 grapes, otherwise a coin. The
    // second splits potions into quarters, in the order green, blue, gold, red. A boundary belongs
    // to the group above it, so 0.1 is already grapes and a second roll of 0.25 is already blue.
    const std::vector<RollCase> cases = {
        {{0.0, 0.0}, "SHOVEL_LOOT_GREEN_POTION"},
        {{0.0999, 0.2499}, "SHOVEL_LOOT_GREEN_POTION"},
        {{0.05, 0.25}, "SHOVEL_LOOT_BLUE_POTION"},
        {{0.05, 0.4999}, "SHOVEL_LOOT_BLUE_POTION"},
        {{0.05, 0.5}, "SHOVEL_LOOT_GOLD_POTION"},
        {{0.05, 0.75}, "SHOVEL_LOOT_RED_POTION"},
        {{0.05, 0.9999999}, "SHOVEL_LOOT_RED_POTION"},
        {{0.1}, "SHOVEL_LOOT_GRAPES"},
        {{0.1999}, "SHOVEL_LOOT_GRAPES"},
        {{0.2}, "SHOVEL_LOOT_COIN"},
        {{0.9999999}, "SHOVEL_LOOT_COIN"},
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE(std::string(c.find) + " after " + std::to_string(c.rolls.front()));
        ScriptedRandom random(c.rolls);
        EXPECT_EQ(LootUtil::getShovelLootName(random), c.find);
        // A leftover roll would mean that a potion was chosen without its second draw.
        EXPECT_EQ(random.remaining(), 0u);
    }
}

TEST(LootUtil, ShovelFindsAreMostlyCoinsAndRarelyPotions) {
    engine::SeededRandom random(11);
    constexpr int DRAWS = 40000;
    // The keys are views that own no characters, so the counting relies on the returned names
    // outliving the map.
    std::map<std::string_view, int> counts;
    for (int i = 0; i < DRAWS; ++i) {
        ++counts[LootUtil::getShovelLootName(random)];
    }
    // This has to come before the reads below, because operator[] would insert a missing name with
    // a zero. Six is coin, grapes and four potions.
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_NEAR(counts[LootUtil::SHOVEL_LOOT_COIN] / double(DRAWS), 0.8, 0.02);
    EXPECT_NEAR(counts[LootUtil::SHOVEL_LOOT_GRAPES] / double(DRAWS), 0.1, 0.01);
    for (std::string_view potion : {LootUtil::SHOVEL_LOOT_RED_POTION, LootUtil::SHOVEL_LOOT_GOLD_POTION,
                                    LootUtil::SHOVEL_LOOT_BLUE_POTION, LootUtil::SHOVEL_LOOT_GREEN_POTION}) {
        // A tenth of the draws split four ways is 1000 of 40000 per colour; the tolerance allows
        // 240 either way.
        EXPECT_NEAR(counts[potion] / double(DRAWS), 0.025, 0.006) << potion;
    }
}

TEST(LootUtil, PotionsAndArenaDropsComeInTheirShares) {
    engine::SeededRandom random(5);
    constexpr int DRAWS = 20000;
    std::map<std::string_view, int> potions;
    int coins = 0;
    for (int i = 0; i < DRAWS; ++i) {
        // Both picks draw from the same generator in turn, so each share has to hold on
        // interleaved numbers.
        ++potions[LootUtil::getRandomPotionName(random)];
        coins += LootUtil::getLootArenaItemKind(random) == LootUtil::ArenaLootKind::Coin ? 1 : 0;
    }
    ASSERT_EQ(potions.size(), 4u);
    for (const auto& [potion, count] : potions) {
        EXPECT_NEAR(count / double(DRAWS), 0.25, 0.02) << potion;
    }
    EXPECT_NEAR(coins / double(DRAWS), 0.8, 0.02);
}

TEST(LootUtil, PotionAndJuiceTable) {
    struct Item {
        std::string_view shovelName; // empty for the juice, which the shovel never finds
        std::string_view laborItem;
        std::int32_t grapePrice;
        const game::ArtClass* shovelIcon;
    };
    const std::vector<Item> items = {
        {"SHOVEL_LOOT_RED_POTION", "LABOR_RED_POTION_ITEM", 2, &game::art::PotionDamageIcon},
        {"SHOVEL_LOOT_GOLD_POTION", "LABOR_GOLD_POTION_ITEM", 3, &game::art::PotionLootIcon},
        {"SHOVEL_LOOT_BLUE_POTION", "LABOR_BLUE_POTION_ITEM", 5, &game::art::PotionFreezIcon},
        {"SHOVEL_LOOT_GREEN_POTION", "LABOR_GREEN_POTION_ITEM", 7, &game::art::PotionPoisonIcon},
        {"", "LABOR_GRAPES_ITEM", 1, nullptr},
    };
    // The same relations built from the constants, to be compared with the literals above. A
    // changed name or prize on one side alone makes the rows disagree.
    const std::map<std::string_view, std::pair<std::string_view, std::int32_t>> labor = {
        {LaborUtil::LABOR_RED_POTION_ITEM, {LootUtil::SHOVEL_LOOT_RED_POTION, LaborUtil::RED_POTION_PRIZE}},
        {LaborUtil::LABOR_GOLD_POTION_ITEM,
         {LootUtil::SHOVEL_LOOT_GOLD_POTION, LaborUtil::GOLD_POTION_PRIZE}},
        {LaborUtil::LABOR_BLUE_POTION_ITEM,
         {LootUtil::SHOVEL_LOOT_BLUE_POTION, LaborUtil::BLUE_POTION_PRIZE}},
        {LaborUtil::LABOR_GREEN_POTION_ITEM,
         {LootUtil::SHOVEL_LOOT_GREEN_POTION, LaborUtil::GREEN_POTION_PRIZE}},
        {LaborUtil::LABOR_GRAPES_ITEM, {"", LaborUtil::COINS_PRIZE}},
    };
    ASSERT_EQ(labor.size(), items.size());
    for (const Item& item : items) {
        SCOPED_TRACE(std::string(item.laborItem));
        // An assertion, since at() below would throw for a missing key. Together with the equal
        // sizes it also proves that no laboratory entry goes unchecked.
        ASSERT_EQ(labor.count(item.laborItem), 1u);
        EXPECT_EQ(labor.at(item.laborItem).first, item.shovelName);
        EXPECT_EQ(labor.at(item.laborItem).second, item.grapePrice);
        if (!item.shovelName.empty()) {
            EXPECT_EQ(LootUtil::getShovelLootIconClass(item.shovelName), item.shovelIcon);
        }
        // A laboratory item name is no shovel find.
        EXPECT_EQ(LootUtil::getShovelLootIconClass(item.laborItem), nullptr);
    }
    // Coins and grapes are shovel finds without a row in the table, so their icons are checked
    // here, as is the empty name that the loop skips.
    EXPECT_EQ(LootUtil::getShovelLootIconClass("SHOVEL_LOOT_COIN"), &game::art::GoldIcon);
    EXPECT_EQ(LootUtil::getShovelLootIconClass("SHOVEL_LOOT_GRAPES"), &game::art::GrapesIcon);
    EXPECT_EQ(LootUtil::getShovelLootIconClass(""), nullptr);
}

} // namespace
