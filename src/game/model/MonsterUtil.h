#pragma once

#include "game/model/MonsterData.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {
class RandomSource;
}

namespace game {

// The twelve monster looks, the pick of the next look after a kill and a monster's hit points. A
// monster's strength depends only on how many monsters were killed before it, never on its look.
class MonsterUtil {
public:
    static constexpr std::string_view MONSTER_ID_1_START_MONSTER = "MONSTER_ID_1_START_MONSTER";
    static constexpr std::string_view MONSTER_ID_2_DUMMY_MONSTER = "MONSTER_ID_2_DUMMY_MONSTER";
    static constexpr std::string_view MONSTER_ID_3_AGRO_MONSTER = "MONSTER_ID_3_AGRO_MONSTER";
    static constexpr std::string_view MONSTER_ID_4_BROTHERS_MONSTER = "MONSTER_ID_4_BROTHERS_MONSTER";
    static constexpr std::string_view MONSTER_ID_5_HYDRA_MONSTER = "MONSTER_ID_5_HYDRA_MONSTER";
    static constexpr std::string_view MONSTER_ID_6_PLANT_MONSTER = "MONSTER_ID_6_PLANT_MONSTER";
    // Saved games hold this text, with a 2, for the seventh look.
    static constexpr std::string_view MONSTER_ID_7_DUMMY_TRIDENT_MONSTER =
        "MONSTER_ID_2_DUMMY_TRIDENT_MONSTER";
    static constexpr std::string_view MONSTER_ID_8_MASHROOM_MONSTER = "MONSTER_ID_8_MASHROOM_MONSTER";
    static constexpr std::string_view MONSTER_ID_9_HEDGEHOG_MONSTER = "MONSTER_ID_9_HEDGEHOG_MONSTER";
    static constexpr std::string_view MONSTER_ID_10_BROTHERS_2_MONSTER = "MONSTER_ID_10_BROTHERS_2_MONSTER";
    static constexpr std::string_view MONSTER_ID_11_HYDRA_2_MONSTER = "MONSTER_ID_11_HYDRA_2_MONSTER";
    static constexpr std::string_view MONSTER_ID_12_SMALL_DRAGON_MONSTER =
        "MONSTER_ID_12_SMALL_DRAGON_MONSTER";

    // The looks a kill can bring; the start monster only opens a new game.
    static constexpr std::array<std::string_view, 11> NEXT_MONSTER_IDS = {
        MONSTER_ID_2_DUMMY_MONSTER,    MONSTER_ID_3_AGRO_MONSTER,          MONSTER_ID_4_BROTHERS_MONSTER,
        MONSTER_ID_5_HYDRA_MONSTER,    MONSTER_ID_6_PLANT_MONSTER,         MONSTER_ID_7_DUMMY_TRIDENT_MONSTER,
        MONSTER_ID_8_MASHROOM_MONSTER, MONSTER_ID_9_HEDGEHOG_MONSTER,      MONSTER_ID_10_BROTHERS_2_MONSTER,
        MONSTER_ID_11_HYDRA_2_MONSTER, MONSTER_ID_12_SMALL_DRAGON_MONSTER,
    };

    // Hit points: FAKTOR_1 ^ n * FAKTOR_2 - 4 + (n - 1) * 5 below LINEAR_FROM_KILLS kills, then
    // LINEAR_HP_STEP per kill beyond 29.
    static constexpr double FAKTOR_1 = 1.5;
    static constexpr double FAKTOR_2 = 6;
    static constexpr std::int32_t LINEAR_FROM_KILLS = 30;
    static constexpr double LINEAR_HP_STEP = 1000000;

    // A new record with the look's id and pictures; all three unset for a text that is no monster id.
    static MonsterData getMonsterDataForId(std::string_view id);
    // One of NEXT_MONSTER_IDS, each equally likely (one draw from random); repeats are allowed.
    static std::string_view getNextMonsterId(engine::RandomSource& random);
    // Full hit points of the monster met after monsterKilledAmount kills; 1 for none (or fewer), and
    // the largest 32-bit value once the linear rule passes it (from 2177 kills on).
    static std::int32_t getMonsterHP(std::int32_t monsterKilledAmount);
};

} // namespace game
