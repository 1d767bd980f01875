/*
 * Checks the game's central record, its sub-records and the proxy that shares it. Tables of member
 * pointers list the fields of GameData by type, and the same tables serve both the test of the
 * initial values and the test of the setters, so a new row is covered by both. The shuriken levels
 * have a table of their own that pairs each stat name with its getter. The last test goes through
 * a Facade to show that all who fetch the proxy work on one record and not on copies.
 */
#include "game/model/GameData.h"
#include "engine/mvc/Facade.h"
#include "game/model/DataProxy.h"
#include "game/model/MonsterData.h"
#include "game/model/PoisonData.h"
#include "game/model/ShurikenData.h"
#include "game/model/SkinData.h"
#include "game/model/StatisticData.h"
#include "game/model/TrackingData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using game::DataProxy;
using game::GameData;
using game::ShurikenData;
using game::SkinData;

// One field of a record: its name for the failure message, its getter and its setter.
template <class Record, class Value> struct Field {
    // Shown when a check fails, since the loops over the tables would otherwise not tell which
    // field was wrong.
    const char* name;
    Value (Record::*get)() const;
    void (Record::*set)(Value);
};
// The same for fields whose getter returns a reference. The pointer type must match the getter's
// signature exactly, so these cannot share the template above.
template <class Record, class Value> struct RefField {
    const char* name;
    const Value& (Record::*get)() const;
    void (Record::*set)(Value);
};

using IntField = Field<GameData, std::int32_t>;
using FlagField = Field<GameData, bool>;
using TimeField = Field<GameData, double>;
using TextField = RefField<GameData, std::optional<std::string>>;

// The position in the table also serves as test data: the setter test writes index + 1, so
// goldAmount in third place gets 3.
const std::vector<IntField> INT_FIELDS = {
    {"ratingQuestShownCounter", &GameData::ratingQuestShownCounter, &GameData::setRatingQuestShownCounter},
    {"collectedKarma", &GameData::collectedKarma, &GameData::setCollectedKarma},
    {"goldAmount", &GameData::goldAmount, &GameData::setGoldAmount},
    {"monsterKilled", &GameData::monsterKilled, &GameData::setMonsterKilled},
    {"actualMonsterHP", &GameData::actualMonsterHP, &GameData::setActualMonsterHP},
    {"grapesAmount", &GameData::grapesAmount, &GameData::setGrapesAmount},
    {"arenaCollectedLootGold", &GameData::arenaCollectedLootGold, &GameData::setArenaCollectedLootGold},
    {"arenaCollectedLootGrapes", &GameData::arenaCollectedLootGrapes, &GameData::setArenaCollectedLootGrapes},
    {"highScoreDistance", &GameData::highScoreDistance, &GameData::setHighScoreDistance},
    {"highScoreDamage", &GameData::highScoreDamage, &GameData::setHighScoreDamage},
};

// A flag has only two values, so the setter test walks this table in a nested loop instead of
// giving each row a value of its own.
const std::vector<FlagField> FLAG_FIELDS = {
    {"ratingQuestAlreadyClicked", &GameData::ratingQuestAlreadyClicked,
     &GameData::setRatingQuestAlreadyClicked},
    {"isTutorialCompleated", &GameData::isTutorialCompleated, &GameData::setIsTutorialCompleated},
    {"isMuted", &GameData::isMuted, &GameData::setIsMuted},
    {"isVideoAvailable", &GameData::isVideoAvailable, &GameData::setIsVideoAvailable},
    {"wasAlredySingedInGameCenter", &GameData::wasAlredySingedInGameCenter,
     &GameData::setWasAlredySingedInGameCenter},
    {"changeSkin", &GameData::changeSkin, &GameData::setChangeSkin},
    {"isLevelUp", &GameData::isLevelUp, &GameData::setIsLevelUp},
    {"potionDamageIsActive", &GameData::potionDamageIsActive, &GameData::setPotionDamageIsActive},
    {"potionPoisonIsActive", &GameData::potionPoisonIsActive, &GameData::setPotionPoisonIsActive},
    {"potionFreezIsActive", &GameData::potionFreezIsActive, &GameData::setPotionFreezIsActive},
    {"potionLootIsActive", &GameData::potionLootIsActive, &GameData::setPotionLootIsActive},
};

// These start as NaN and not as 0, which would be a real point in time.
const std::vector<TimeField> TIME_FIELDS = {
    {"lastRatingQuestTime", &GameData::lastRatingQuestTime, &GameData::setLastRatingQuestTime},
    {"potionDamageEndDate", &GameData::potionDamageEndDate, &GameData::setPotionDamageEndDate},
    {"potionPoisonEndDate", &GameData::potionPoisonEndDate, &GameData::setPotionPoisonEndDate},
    {"potionFreezEndDate", &GameData::potionFreezEndDate, &GameData::setPotionFreezEndDate},
    {"potionLootEndDate", &GameData::potionLootEndDate, &GameData::setPotionLootEndDate},
};

// Optional texts, which start out unset. The setter test stores each field's own name in it.
const std::vector<TextField> TEXT_FIELDS = {
    {"actualSkinId", &GameData::actualSkinId, &GameData::setActualSkinId},
    {"changeToSkinId", &GameData::changeToSkinId, &GameData::setChangeToSkinId},
    {"monsterId", &GameData::monsterId, &GameData::setMonsterId},
};

// Level getter of each stat, in the order of ShurikenData::STAT_NAMES.
using LevelGetter = std::int32_t (ShurikenData::*)() const;
// The order is checked against STAT_NAMES in LevelOfReachesEachStatByItsName, so a stat added
// there needs a row here at the same place.
const std::vector<std::pair<std::string_view, LevelGetter>> LEVEL_FIELDS = {
    {"Base Damage", &ShurikenData::damage_lvl},
    {"Accuracy", &ShurikenData::accuracy_lvl},
    {"Critical Hit", &ShurikenData::critical_chance_lvl},
    {"Crit. Damage", &ShurikenData::critical_damage_bonus_lvl},
    {"Poison", &ShurikenData::poison_chance_lvl},
    {"Poison Dmg.", &ShurikenData::poison_damage_multiplikator_lvl},
    {"Freeze Dmg.", &ShurikenData::freez_damage_multiplikator_lvl},
    {"Freeze", &ShurikenData::freez_lvl},
};

// Builds a skin that differs from a fresh one in its id alone, enough to recognise it in a list.
SkinData skinWithId(std::string id) {
    SkinData skin;
    skin.setHeroSkin_Id(std::move(id));
    return skin;
}

TEST(GameDataTest, FreshRecordHoldsTheInitialValues) {
    const GameData data;
    for (const auto& field : INT_FIELDS) {
        EXPECT_EQ((data.*field.get)(), 0) << field.name;
    }
    for (const auto& field : FLAG_FIELDS) {
        EXPECT_FALSE((data.*field.get)()) << field.name;
    }
    for (const auto& field : TIME_FIELDS) {
        // NaN is not equal to itself, so a comparison with EXPECT_EQ would fail even for the right
        // value.
        EXPECT_TRUE(std::isnan((data.*field.get)())) << field.name;
    }
    for (const auto& field : TEXT_FIELDS) {
        // Unset, which is not the same as holding an empty text.
        EXPECT_EQ((data.*field.get)(), std::nullopt) << field.name;
    }
    EXPECT_TRUE(data.ownSkinList().empty());
    // No skin is chosen yet, so code that reads skinData() has to check for a value before it
    // looks inside.
    EXPECT_FALSE(data.skinData().has_value());
    for (const auto& [name, get] : LEVEL_FIELDS) {
        EXPECT_EQ((data.shurikenData().*get)(), 0) << name;
    }
    EXPECT_EQ(data.statisticData().arenasPlayAmount(), 0);
    EXPECT_EQ(data.statisticData().videosStartedAmount(), 0);
    EXPECT_EQ(data.statisticData().videosStartedAmountInSession(), 0);
    EXPECT_EQ(data.trackingData().shurikenUpgradeName(), std::nullopt);
    EXPECT_EQ(data.trackingData().shurikenUpgradeLevel(), 0);
    EXPECT_EQ(data.trackingData().skinUnlockedName(), std::nullopt);
    EXPECT_EQ(data.trackingData().potionBoughtName(), std::nullopt);
}

TEST(GameDataTest, FreshSubRecordsAreEmpty) {
    const SkinData skin;
    EXPECT_EQ(skin.heroSkin_Id(), "");
    EXPECT_EQ(skin.heroSkin_Jump_SFX_Sound_Id(), "");
    for (const game::ArtClass* art :
         {skin.heroSkin_Class(), skin.heroSkin_Tail_Class(), skin.heroSkin_Shuriken_Class(),
          skin.skin_Color_BG_Class(), skin.skin_Frame_Class()}) {
        // A null picture class means that none has been assigned; the record itself does not
        // supply a default picture.
        EXPECT_EQ(art, nullptr);
    }
    EXPECT_EQ(skin.skin_Prize(), 0);
    EXPECT_FALSE(skin.isOwn());
    EXPECT_FALSE(skin.isToExpensive());
    EXPECT_EQ(skin.shuriken_config_rotation_speed(), 0.0);
    EXPECT_EQ(skin.tail_particel_config_x_offset(), 0.0);
    EXPECT_EQ(skin.tail_particel_config_y_offset(), 0.0);

    const game::MonsterData monster;
    // The monster's id is optional and starts unset, whereas a skin's id is a plain string that
    // always has a value.
    EXPECT_EQ(monster.monsterId(), std::nullopt);
    EXPECT_EQ(monster.monsterImageClass(), nullptr);
    EXPECT_EQ(monster.monsterFreozenImageClass(), nullptr);

    const game::PoisonData poison;
    EXPECT_EQ(poison.poisonDamagePerTick(), 0.0);
    EXPECT_EQ(poison.poisonDuration(), 0);
}

// Every field gets its own value at once, so a setter wired to a neighbour's field shows up.
TEST(GameDataTest, EachSetterWritesOnlyItsOwnField) {
    // All values are written before the first one is read. Reading each straight after its setter
    // would miss a later setter that overwrites it.
    GameData data;
    for (std::size_t i = 0; i < INT_FIELDS.size(); ++i) {
        (data.*INT_FIELDS[i].set)(static_cast<std::int32_t>(i) + 1);
    }
    for (std::size_t i = 0; i < TIME_FIELDS.size(); ++i) {
        (data.*TIME_FIELDS[i].set)(1000.5 + static_cast<double>(i));
    }
    for (std::size_t i = 0; i < TEXT_FIELDS.size(); ++i) {
        (data.*TEXT_FIELDS[i].set)(TEXT_FIELDS[i].name);
    }
    // The numbers run from 1, so none of them equals the initial 0 and a setter that does nothing
    // is noticed too.
    for (std::size_t i = 0; i < INT_FIELDS.size(); ++i) {
        EXPECT_EQ((data.*INT_FIELDS[i].get)(), static_cast<std::int32_t>(i) + 1) << INT_FIELDS[i].name;
    }
    for (std::size_t i = 0; i < TIME_FIELDS.size(); ++i) {
        // The half in 1000.5 would be lost if a time passed through a whole number on its way.
        EXPECT_EQ((data.*TIME_FIELDS[i].get)(), 1000.5 + static_cast<double>(i)) << TIME_FIELDS[i].name;
    }
    for (const auto& field : TEXT_FIELDS) {
        EXPECT_EQ((data.*field.get)(), field.name) << field.name;
    }
    // Flags one at a time: only the flag just set is true.
    for (const auto& set : FLAG_FIELDS) {
        (data.*set.set)(true);
        for (const auto& get : FLAG_FIELDS) {
            // Both loops run over the same vector, so the addresses are equal only for the flag
            // just set. With mute set, for instance, isMuted must read true and each other flag
            // false. The flag is cleared again before the next round, or two would be true at
            // once.
            EXPECT_EQ((data.*get.get)(), &get == &set) << "set " << set.name << ", read " << get.name;
        }
        (data.*set.set)(false);
    }
    // Setters take any value as it is.
    data.setGoldAmount(-5);
    // A negative amount is neither refused nor raised to 0, so any limit has to be kept by the
    // caller.
    EXPECT_EQ(data.goldAmount(), -5);
    // Writing nullopt clears the text stored above, so a field can go back to being unset.
    data.setActualSkinId(std::nullopt);
    EXPECT_EQ(data.actualSkinId(), std::nullopt);

    data.setSkinData(skinWithId("HERO_ID_IMP"));
    // Has to be an ASSERT: the next line looks inside the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(data.skinData().has_value());
    EXPECT_EQ(data.skinData()->heroSkin_Id(), "HERO_ID_IMP");
}

TEST(GameDataTest, SkinSetterWritesOnlyItsOwnField) {
    // Five separate objects, because the skin is checked by address. It is handed pointers, so
    // these must live at least as long as it is used.
    const game::ArtClass hero{"Hero", "", 1, 1, {}};
    const game::ArtClass tail{"Tail", "", 1, 1, {}};
    const game::ArtClass shuriken{"Shuriken", "", 1, 1, {}};
    const game::ArtClass sky{"Sky", "", 1, 1, {}};
    const game::ArtClass frame{"Frame", "", 1, 1, {}};
    SkinData skin;
    skin.setHeroSkin_Id("HERO_ID_UFO");
    skin.setHeroSkin_Class(&hero);
    skin.setHeroSkin_Jump_SFX_Sound_Id("SOUND_ID_JUMP_SFX_4");
    skin.setHeroSkin_Tail_Class(&tail);
    skin.setHeroSkin_Shuriken_Class(&shuriken);
    skin.setSkin_Color_BG_Class(&sky);
    skin.setSkin_Frame_Class(&frame);
    skin.setSkin_Prize(45);
    // Set while isOwn is left alone; the pair of checks below would expose one flag being written
    // in place of the other.
    skin.setIsToExpensive(true);
    skin.setShuriken_config_rotation_speed(0.1);
    // The two offsets differ in sign and size, so swapping them cannot go unnoticed.
    skin.setTail_particel_config_x_offset(-6);
    skin.setTail_particel_config_y_offset(5);

    EXPECT_EQ(skin.heroSkin_Id(), "HERO_ID_UFO");
    EXPECT_EQ(skin.heroSkin_Class(), &hero);
    EXPECT_EQ(skin.heroSkin_Jump_SFX_Sound_Id(), "SOUND_ID_JUMP_SFX_4");
    EXPECT_EQ(skin.heroSkin_Tail_Class(), &tail);
    EXPECT_EQ(skin.heroSkin_Shuriken_Class(), &shuriken);
    EXPECT_EQ(skin.skin_Color_BG_Class(), &sky);
    EXPECT_EQ(skin.skin_Frame_Class(), &frame);
    EXPECT_EQ(skin.skin_Prize(), 45);
    EXPECT_FALSE(skin.isOwn());
    EXPECT_TRUE(skin.isToExpensive());
    // An exact comparison is fine for 0.1 here, as the value is only stored and handed back, never
    // calculated with.
    EXPECT_EQ(skin.shuriken_config_rotation_speed(), 0.1);
    EXPECT_EQ(skin.tail_particel_config_x_offset(), -6.0);
    EXPECT_EQ(skin.tail_particel_config_y_offset(), 5.0);
}

TEST(GameDataTest, SkinAddedTwiceKeepsBothEntries) {
    GameData data;
    // ownSkinList() hands out the list itself, so pushing to it changes the record directly, with
    // no setter that could filter duplicates.
    data.ownSkinList().push_back(skinWithId("HERO_ID_BLUE_HERO"));
    data.ownSkinList().push_back(skinWithId("HERO_ID_SKULL"));
    data.ownSkinList().push_back(skinWithId("HERO_ID_BLUE_HERO"));

    std::vector<std::string> ids;
    for (const SkinData& skin : data.ownSkinList()) {
        ids.push_back(skin.heroSkin_Id());
    }
    // Order and repetition both count: code that looks for a skin by id must expect to find it
    // more than once.
    EXPECT_EQ(ids, (std::vector<std::string>{"HERO_ID_BLUE_HERO", "HERO_ID_SKULL", "HERO_ID_BLUE_HERO"}));
}

TEST(GameDataShurikenTest, LevelOfReachesEachStatByItsName) {
    // Guards the loop below, which uses one index for both lists and would run past the end of the
    // shorter one.
    ASSERT_EQ(ShurikenData::STAT_NAMES.size(), LEVEL_FIELDS.size());
    ShurikenData shuriken;
    for (std::size_t i = 0; i < LEVEL_FIELDS.size(); ++i) {
        EXPECT_EQ(ShurikenData::STAT_NAMES[i], LEVEL_FIELDS[i].first);
        // Writes by name, each stat with a level of its own, from 1 for the first to 8 for the
        // last.
        shuriken.setLevelOf(LEVEL_FIELDS[i].first, static_cast<std::int32_t>(i) + 1);
    }
    for (std::size_t i = 0; i < LEVEL_FIELDS.size(); ++i) {
        const auto& [name, get] = LEVEL_FIELDS[i];
        // Reads through the stat's own getter. If setLevelOf() and levelOf() both mixed up the
        // same two names, they would still agree with each other, and only this check would show
        // it.
        EXPECT_EQ((shuriken.*get)(), static_cast<std::int32_t>(i) + 1) << name;
        EXPECT_EQ(shuriken.levelOf(name), static_cast<std::int32_t>(i) + 1) << name;
    }
    // The other direction: written through the stat's own setter and read by name, replacing the 8
    // from the loop.
    shuriken.setFreez_lvl(15);
    EXPECT_EQ(shuriken.levelOf(ShurikenData::TITEL_FREEZ), 15);
}

TEST(GameDataShurikenTest, UnknownStatNameThrowsAndChangesNothing) {
    ShurikenData shuriken;
    // A level other than 0 as a witness, so that a failed call which resets the stats would be
    // seen as well.
    shuriken.setDamage_lvl(4);
    // Names must match to the letter. A different case, a trailing space, a missing last letter or
    // an extra full stop is enough for a name to be refused.
    for (std::string_view name : {"", "base damage", "Base Damage ", "Freez", "Crit. Damage."}) {
        EXPECT_THROW((void)shuriken.levelOf(name), std::invalid_argument) << '"' << name << '"';
        EXPECT_THROW(shuriken.setLevelOf(name, 9), std::invalid_argument) << '"' << name << '"';
    }
    for (const auto& [name, get] : LEVEL_FIELDS) {
        // After all the refused writes of 9, the damage level is still 4 and the rest are still 0.
        EXPECT_EQ((shuriken.*get)(), name == ShurikenData::TITEL_DAMAGE ? 4 : 0) << name;
    }
}

TEST(DataProxyTest, EveryHolderSeesTheOneRecord) {
    engine::Facade facade;
    facade.registerProxy(std::make_shared<DataProxy>());
    ASSERT_TRUE(facade.hasProxy("DataProxy"));
    // Fetched once by the constant and once by the literal name, so the constant must keep this
    // very text.
    auto forge = facade.retrieveProxyAs<DataProxy>(DataProxy::NAME);
    auto arena = facade.retrieveProxyAs<DataProxy>("DataProxy");
    EXPECT_EQ(forge->getProxyName(), "DataProxy");

    // Taken before anything is written and read again afterwards, so the new values can only show
    // up here if both sides share the record.
    const GameData& seenByArena = arena->gameData();
    EXPECT_EQ(seenByArena.shurikenData().damage_lvl(), 0);
    // Writes through each kind of sub-record and the list, since any one of them could be handed
    // out as a copy while the rest are shared.
    forge->gameData().shurikenData().setDamage_lvl(3);
    forge->gameData().statisticData().setArenasPlayAmount(2);
    forge->gameData().trackingData().setShurikenUpgradeName("Base Damage");
    forge->gameData().ownSkinList().push_back(skinWithId("HERO_ID_WITCH"));

    EXPECT_EQ(seenByArena.shurikenData().damage_lvl(), 3);
    EXPECT_EQ(seenByArena.statisticData().arenasPlayAmount(), 2);
    EXPECT_EQ(seenByArena.trackingData().shurikenUpgradeName(), "Base Damage");
    // front() is undefined on an empty list, so the test must stop here if the skin did not
    // arrive.
    ASSERT_EQ(seenByArena.ownSkinList().size(), 1U);
    EXPECT_EQ(seenByArena.ownSkinList().front().heroSkin_Id(), "HERO_ID_WITCH");
    // Equal addresses settle it: there is one GameData object, not two that happen to hold the
    // same values.
    EXPECT_EQ(&forge->gameData(), &seenByArena);
}

} // namespace
