/*
 * Decides loot by comparing random draws with fixed shares and maps shovel finds to icons. A
 * shovel dig first chooses between potion, grapes and coin, and only a potion needs a second draw
 * to settle its colour. The functions keep no state: the caller supplies the random source, and
 * each draw advances it.
 */
#include "game/model/LootUtil.h"

#include "art/ArtClasses.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Saturating.h"
#include "game/model/ShurikenUtil.h"

#include <array>

namespace game {

namespace {

// Pairs a find's name with its picture; the pointer refers to a shared art object and owns
// nothing.
struct ShovelLootIcon {
    std::string_view lootName;
    const ArtClass* icon;
};

const std::array<ShovelLootIcon, 6> SHOVEL_LOOT_ICONS = {{
    {LootUtil::SHOVEL_LOOT_COIN, &art::GoldIcon},
    {LootUtil::SHOVEL_LOOT_GRAPES, &art::GrapesIcon},
    {LootUtil::SHOVEL_LOOT_RED_POTION, &art::PotionDamageIcon},
    {LootUtil::SHOVEL_LOOT_GOLD_POTION, &art::PotionLootIcon},
    {LootUtil::SHOVEL_LOOT_BLUE_POTION, &art::PotionFreezIcon},
    {LootUtil::SHOVEL_LOOT_GREEN_POTION, &art::PotionPoisonIcon},
}};

} // namespace

// Saturating arithmetic holds a huge level at the 32-bit limit instead of overflowing. With a
// first price of 2, level 3 gives 2 + 2 * 3 = 8.
std::int32_t LootUtil::getLootForLevel(std::int32_t monsterLevel) {
    return engine::saturatingAdd(ShurikenUtil::getUpgradePrice(ShurikenUtil::TITEL_DAMAGE, 0),
                                 engine::saturatingMul<std::int32_t>(2, monsterLevel));
}

LootUtil::ArenaLootKind LootUtil::getLootArenaItemKind(engine::RandomSource& random) {
    return 10 * random.next() <= ARENA_COIN_TENTHS ? ArenaLootKind::Coin : ArenaLootKind::Grapes;
}

LootUtil::ArenaLootKind LootUtil::getTutorialScenarioLootArenaItemKind() {
    return ArenaLootKind::Coin;
}

std::string_view LootUtil::getShovelLootName(engine::RandomSource& random) {
    const double r = random.next();
    if (r < SHOVEL_LOOT_POTION_PROB) {
        // A fresh draw is needed: r is below 0.1 here, so reusing it would always pick the green
        // potion.
        return getRandomPotionName(random);
    }
    // The shares add up: 0.05 is a potion, 0.15 grapes and 0.5 a coin.
    if (r < SHOVEL_LOOT_POTION_PROB + SHOVEL_LOOT_GRAPES_PROB) {
        return SHOVEL_LOOT_GRAPES;
    }
    return SHOVEL_LOOT_COIN;
}

std::string_view LootUtil::getRandomPotionName(engine::RandomSource& random) {
    const double r = random.next();
    // The bound grows to 0.25, 0.5 and 0.75; a draw of 0.6 passes green and blue and stops at
    // gold.
    double bound = SHOVEL_LOOT_GREEN_POTION_PROB;
    if (r < bound) {
        return SHOVEL_LOOT_GREEN_POTION;
    }
    bound += SHOVEL_LOOT_BLUE_POTION_PROB;
    if (r < bound) {
        return SHOVEL_LOOT_BLUE_POTION;
    }
    bound += SHOVEL_LOOT_GOLD_POTION_PROB;
    if (r < bound) {
        return SHOVEL_LOOT_GOLD_POTION;
    }
    // Red takes the remainder, so rounding in the summed bounds can never leave a draw without a
    // result.
    return SHOVEL_LOOT_RED_POTION;
}

const ArtClass* LootUtil::getShovelLootIconClass(std::string_view lootName) {
    for (const ShovelLootIcon& entry : SHOVEL_LOOT_ICONS) {
        if (entry.lootName == lootName) {
            return entry.icon;
        }
    }
    return nullptr;
}

} // namespace game
