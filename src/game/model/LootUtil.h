#pragma once

#include "game/ArtClass.h"

#include <cstdint>
#include <string_view>

namespace engine {
class RandomSource;
}

namespace game {

// What drops in the arena after hits and kills, and what the shovel finds when the player digs for
// treasure after a fight.
class LootUtil {
public:
    // The two kinds of item that drop in the arena; the arena builds the falling item for each.
    enum class ArenaLootKind { Coin, Grapes };

    static constexpr std::string_view SHOVEL_LOOT_COIN = "SHOVEL_LOOT_COIN";
    static constexpr std::string_view SHOVEL_LOOT_GRAPES = "SHOVEL_LOOT_GRAPES";
    static constexpr std::string_view SHOVEL_LOOT_RED_POTION = "SHOVEL_LOOT_RED_POTION";
    static constexpr std::string_view SHOVEL_LOOT_GOLD_POTION = "SHOVEL_LOOT_GOLD_POTION";
    static constexpr std::string_view SHOVEL_LOOT_BLUE_POTION = "SHOVEL_LOOT_BLUE_POTION";
    static constexpr std::string_view SHOVEL_LOOT_GREEN_POTION = "SHOVEL_LOOT_GREEN_POTION";

    static constexpr double SHOVEL_LOOT_POTION_PROB = 0.1;
    static constexpr double SHOVEL_LOOT_GRAPES_PROB = 0.1;
    static constexpr double SHOVEL_LOOT_RED_POTION_PROB = 0.25;
    static constexpr double SHOVEL_LOOT_GOLD_POTION_PROB = 0.25;
    static constexpr double SHOVEL_LOOT_BLUE_POTION_PROB = 0.25;
    static constexpr double SHOVEL_LOOT_GREEN_POTION_PROB = 0.25;

    // An arena drop is a coin when 10 * r <= ARENA_COIN_TENTHS: 80 %.
    static constexpr double ARENA_COIN_TENTHS = 8;

    // Items dropped after the kill of the monster with this index (monsters killed before it): the
    // first upgrade price of "Base Damage" plus 2 per level, so 2, 4, 6, ...
    static std::int32_t getLootForLevel(std::int32_t monsterLevel);
    // Coin or grapes for one arena drop (one draw from random).
    static ArenaLootKind getLootArenaItemKind(engine::RandomSource& random);
    // The very first fight drops coins only.
    static ArenaLootKind getTutorialScenarioLootArenaItemKind();
    // One find of the shovel: 80 % coin, 10 % grapes, 2.5 % each potion (one draw, two for a potion).
    static std::string_view getShovelLootName(engine::RandomSource& random);
    // One of the four potion finds, each a quarter of the time (one draw from random).
    static std::string_view getRandomPotionName(engine::RandomSource& random);
    // The icon of a shovel find; nullptr for any other text.
    static const ArtClass* getShovelLootIconClass(std::string_view lootName);
};

} // namespace game
