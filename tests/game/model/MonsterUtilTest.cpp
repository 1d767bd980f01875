/*
 * Checks how strong a monster is after a number of kills, which pictures belong to its id, and how
 * the next one is chosen. The id ties the last two together: getNextMonsterId returns an id from
 * NEXT_MONSTER_IDS, and getMonsterDataForId turns an id into a record with a picture and an ice
 * layer. An unknown id yields a record with neither id nor pictures. The start monster is not in
 * that list and has to be added where all looks are wanted.
 */
#include "game/model/MonsterUtil.h"
#include "art/ArtClasses.h"
#include "engine/core/ScriptedRandom.h"
#include "engine/core/SeededRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using game::MonsterUtil;

constexpr std::int32_t INT32_MAX_VALUE = std::numeric_limits<std::int32_t>::max();

TEST(MonsterUtil, HitPointsFollowThePowerCurveThenOneMillionPerKill) {
    // Up to 29 kills the values follow the curve; from 30 on they are (kills - 29) * 1000000, so
    // 32 kills give 3000000. The rows for 29 and 30 hold the switch between the two.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
        {0, 1},
        {1, 5},
        {2, 14},
        {3, 26},
        {4, 41},
        {5, 61},
        {10, 386},
        {20, 20042},
        {29, 767140},
        {30, 1000000},
        {31, 2000000},
        {32, 3000000},
        {2176, 2147000000},
        // 2148000000 no longer fits a 32-bit hit point count: it stays at the largest one.
        {2177, INT32_MAX_VALUE},
        {INT32_MAX_VALUE, INT32_MAX_VALUE},
        // Fewer than no kills cannot happen in play; such a monster is as weak as the first.
        {-1, 1},
        {std::numeric_limits<std::int32_t>::min(), 1},
    };
    for (const auto& [kills, hitPoints] : cases) {
        EXPECT_EQ(MonsterUtil::getMonsterHP(kills), hitPoints) << kills << " kills";
    }
}

TEST(MonsterUtil, EveryLookHasItsOwnPictureAndIceLayer) {
    std::vector<std::string_view> ids(MonsterUtil::NEXT_MONSTER_IDS.begin(),
                                      MonsterUtil::NEXT_MONSTER_IDS.end());
    // Eleven ids from the list plus the start monster make the twelve pictures counted below.
    ids.insert(ids.begin(), MonsterUtil::MONSTER_ID_1_START_MONSTER);
    std::set<const game::ArtClass*> pictures;
    for (std::string_view id : ids) {
        SCOPED_TRACE(std::string(id));
        const game::MonsterData data = MonsterUtil::getMonsterDataForId(id);
        ASSERT_EQ(data.monsterId(), std::string(id));
        // Both pointers are asserted because their names are read next.
        ASSERT_NE(data.monsterImageClass(), nullptr);
        ASSERT_NE(data.monsterFreozenImageClass(), nullptr);
        // Matching the names catches a layer that exists but belongs to another monster.
        EXPECT_EQ(std::string(data.monsterFreozenImageClass()->name),
                  std::string(data.monsterImageClass()->name) + "FrozenLayer");
        pictures.insert(data.monsterImageClass());
    }
    // The set keeps each pointer once, so twelve entries mean no two ids share a picture.
    EXPECT_EQ(pictures.size(), 12u);

    const game::MonsterData start = MonsterUtil::getMonsterDataForId("MONSTER_ID_1_START_MONSTER");
    EXPECT_EQ(start.monsterImageClass(), &game::art::ID_1_StartMonster);
    const game::MonsterData dragon = MonsterUtil::getMonsterDataForId("MONSTER_ID_12_SMALL_DRAGON_MONSTER");
    EXPECT_EQ(dragon.monsterImageClass(), &game::art::ID_12_SmallDragonMonster);
}

TEST(MonsterUtil, TheTridentDummyIsFoundOnlyUnderItsSavedId) {
    // The id carries a 2 although the art class carries a 7; the lookup goes by the id exactly as
    // written.
    const game::MonsterData trident = MonsterUtil::getMonsterDataForId("MONSTER_ID_2_DUMMY_TRIDENT_MONSTER");
    EXPECT_EQ(trident.monsterImageClass(), &game::art::ID_7_DummyTridentMonster);
    EXPECT_EQ(trident.monsterFreozenImageClass(), &game::art::ID_7_DummyTridentMonsterFrozenLayer);

    // Matching is exact, including case, and a failed lookup gives an empty record, not a default
    // monster.
    for (std::string_view unknown :
         {"MONSTER_ID_7_DUMMY_TRIDENT_MONSTER", "", "monster_id_2_dummy_monster"}) {
        const game::MonsterData none = MonsterUtil::getMonsterDataForId(unknown);
        EXPECT_FALSE(none.monsterId().has_value()) << unknown;
        EXPECT_EQ(none.monsterImageClass(), nullptr) << unknown;
        EXPECT_EQ(none.monsterFreozenImageClass(), nullptr) << unknown;
    }
}

TEST(MonsterUtil, NextMonsterIsPickedByFloorOfRollTimesEleven) {
    // With eleven ids, 0.5 * 11 = 5.5 gives index 5 and 0.9999999 gives index 10, the last one.
    const std::vector<std::pair<double, std::string_view>> cases = {
        {0.0, "MONSTER_ID_2_DUMMY_MONSTER"},
        {0.5, "MONSTER_ID_2_DUMMY_TRIDENT_MONSTER"}, // index 5
        {0.9999999, "MONSTER_ID_12_SMALL_DRAGON_MONSTER"},
    };
    for (const auto& [roll, id] : cases) {
        engine::ScriptedRandom random({roll});
        EXPECT_EQ(MonsterUtil::getNextMonsterId(random), id) << roll;
    }
}

TEST(MonsterUtil, NextMonsterIsAnyOfElevenLooksEquallyOftenButNeverTheStartMonster) {
    engine::SeededRandom random(7);
    constexpr int DRAWS = 22000;
    std::map<std::string_view, int> counts;
    for (int i = 0; i < DRAWS; ++i) {
        ++counts[MonsterUtil::getNextMonsterId(random)];
    }
    // Uses count() because operator[] would add the start monster with a zero and spoil the size
    // check that follows.
    EXPECT_EQ(counts.count(MonsterUtil::MONSTER_ID_1_START_MONSTER), 0u);
    ASSERT_EQ(counts.size(), 11u);
    for (const auto& [id, count] : counts) {
        // Each look is expected 2000 times in 22000 draws, give or take 330.
        EXPECT_NEAR(count / double(DRAWS), 1.0 / 11.0, 0.015) << id;
    }
}

} // namespace
