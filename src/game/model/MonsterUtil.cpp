/*
 * Looks up monster pictures by id, draws the next look and computes hit points from the kill
 * count. One constant table ties each id to its two pictures, and a lookup copies the matching row
 * into a new MonsterData. Looks and strength are worked out separately, so a caller starting a new
 * monster asks for both.
 */
#include "game/model/MonsterUtil.h"

#include "art/ArtClasses.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Saturating.h"

#include <cmath>
#include <string>

namespace game {

namespace {

// One table row; the id views constant text and the art pointers own nothing.
struct MonsterLook {
    std::string_view id;
    const ArtClass* image;
    const ArtClass* frozenLayer;
};

// Lookup goes by the id text, not the position, so rows may be reordered, but ids must stay unique
// because the first match wins.
const std::array<MonsterLook, 12> MONSTER_LOOKS = {{
    {MonsterUtil::MONSTER_ID_1_START_MONSTER, &art::ID_1_StartMonster, &art::ID_1_StartMonsterFrozenLayer},
    {MonsterUtil::MONSTER_ID_2_DUMMY_MONSTER, &art::ID_2_DummyMonster, &art::ID_2_DummyMonsterFrozenLayer},
    {MonsterUtil::MONSTER_ID_3_AGRO_MONSTER, &art::ID_3_AgroMonster, &art::ID_3_AgroMonsterFrozenLayer},
    {MonsterUtil::MONSTER_ID_4_BROTHERS_MONSTER, &art::ID_4_BrothersMonster,
     &art::ID_4_BrothersMonsterFrozenLayer},
    {MonsterUtil::MONSTER_ID_5_HYDRA_MONSTER, &art::ID_5_HydraMonster, &art::ID_5_HydraMonsterFrozenLayer},
    {MonsterUtil::MONSTER_ID_6_PLANT_MONSTER, &art::ID_6_PlantMonster, &art::ID_6_PlantMonsterFrozenLayer},
    {MonsterUtil::MONSTER_ID_7_DUMMY_TRIDENT_MONSTER, &art::ID_7_DummyTridentMonster,
     &art::ID_7_DummyTridentMonsterFrozenLayer},
    {MonsterUtil::MONSTER_ID_8_MASHROOM_MONSTER, &art::ID_8_MaschroomMonster,
     &art::ID_8_MaschroomMonsterFrozenLayer},
    {MonsterUtil::MONSTER_ID_9_HEDGEHOG_MONSTER, &art::ID_9_HedgehogMonster,
     &art::ID_9_HedgehogMonsterFrozenLayer},
    {MonsterUtil::MONSTER_ID_10_BROTHERS_2_MONSTER, &art::ID_10_Brothers2Monster,
     &art::ID_10_Brothers2MonsterFrozenLayer},
    {MonsterUtil::MONSTER_ID_11_HYDRA_2_MONSTER, &art::ID_11_Hydra2Monster,
     &art::ID_11_Hydra2MonsterFrozenLayer},
    {MonsterUtil::MONSTER_ID_12_SMALL_DRAGON_MONSTER, &art::ID_12_SmallDragonMonster,
     &art::ID_12_SmallDragonMonsterFrozenLayer},
}};

} // namespace

MonsterData MonsterUtil::getMonsterDataForId(std::string_view id) {
    MonsterData data;
    for (const MonsterLook& look : MONSTER_LOOKS) {
        if (look.id == id) {
            // The record owns its id as a string, so the view is copied.
            data.setMonsterId(std::string(look.id));
            data.setMonsterImageClass(look.image);
            data.setMonsterFreozenImageClass(look.frozenLayer);
            break;
        }
    }
    return data;
}

// The returned view points at constant text and stays valid for the whole run.
std::string_view MonsterUtil::getNextMonsterId(engine::RandomSource& random) {
    return NEXT_MONSTER_IDS[static_cast<std::size_t>(
        engine::pickIndex(random, static_cast<int>(NEXT_MONSTER_IDS.size())))];
}

std::int32_t MonsterUtil::getMonsterHP(std::int32_t monsterKilledAmount) {
    const double kills = monsterKilledAmount;
    // The formula below would give 6 - 4 - 5 = -3 for zero kills, so this case is answered first.
    if (monsterKilledAmount <= 0) {
        return 1;
    }
    if (monsterKilledAmount < LINEAR_FROM_KILLS) {
        // One kill gives 1.5 * 6 - 4 + 0 = 5. The power soon dominates: 29 kills give about
        // 767,000.
        return engine::toInt32(std::pow(FAKTOR_1, kills) * FAKTOR_2 - 4 + (kills - 1) * 5);
    }
    // Subtracting 29 starts the line at 1,000,000 for 30 kills, above the last curve value; 31
    // kills give 2,000,000.
    return engine::toInt32(LINEAR_HP_STEP * (kills - (LINEAR_FROM_KILLS - 1)));
}

} // namespace game
