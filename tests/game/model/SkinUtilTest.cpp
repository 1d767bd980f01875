/*
 * Checks the skin catalogue: building a record from an id, listing the whole catalogue for a
 * player, and drawing a skin the player lacks. getSkinData supplies the records, and the lists of
 * owned skins passed to the other two functions are made from it. Ownership depends on an id being
 * present in that list, not on the isOwn flag of its records, which is still false there. The
 * catalogue order matters twice, for the positions in the list and for which skin a roll selects.
 */
#include "game/model/SkinUtil.h"

#include "engine/core/ScriptedRandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::SkinData;
using game::SkinUtil;

namespace {

// Art is compared by name so that a failure prints something readable; a null class becomes a text
// and is not dereferenced.
std::string nameOf(const game::ArtClass* art) {
    return art != nullptr ? std::string(art->name) : "(none)";
}

// Builds an owned list in the given order and keeps duplicates, which some cases need. Each id has
// to be a known skin, because the optional is dereferenced without a check.
std::vector<SkinData> owning(const std::vector<std::string_view>& ids) {
    std::vector<SkinData> list;
    for (const std::string_view id : ids) {
        list.push_back(*SkinUtil::getSkinData(id));
    }
    return list;
}

TEST(SkinUtil, BuildsEachSkinFromItsRow) {
    // One catalogue entry as text and numbers. Each row ends with the price, the shuriken's
    // rotation speed and the tail's x and y offsets.
    struct Row {
        const char* id;
        const char* hero;
        const char* sound;
        const char* tail;
        const char* shuriken;
        const char* sky;
        const char* frame;
        int prize;
        double rotation, tailX, tailY;
    };
    const Row rows[] = {
        {"HERO_ID_START_HERO", "Hero_StartHero", "SOUND_ID_JUMP_SFX_1", "Tail_Particel_BlackCircle",
         "ShurikenModel_1", "SkyBGOrange", "Frame_StartHero", 0, 0.2, 0, 0},
        {"HERO_ID_BLUE_HERO", "Hero_BlueNinja", "SOUND_ID_JUMP_SFX_2", "Tail_Particel_BlackCircle",
         "ShurikenModel_2", "SkyBGBlue", "Frame_BlueNinja", 0, 0.2, 0, 0},
        {"HERO_ID_SKULL", "Hero_Skull", "SOUND_ID_JUMP_SFX_3", "Tail_Particel_Skull", "Shuriken_Skull",
         "SkyBGGray", "Frame_Skull", 45, 0.2, -3, -1},
        {"HERO_ID_CUPIDO", "Hero_Cupido", "SOUND_ID_JUMP_SFX_1", "Tail_Particel_Cupido", "Shuriken_Cupido",
         "SkyBGBlue", "Frame_Cupido", 45, 0.2, -4, 1},
        {"HERO_ID_IMP", "Hero_Imp", "SOUND_ID_JUMP_SFX_2", "Tail_Particel_BlackCircle", "Shuriken_Imp",
         "SkyBGRed", "Frame_Imp", 45, 0, -2, 1},
        {"HERO_ID_UFO", "Hero_Ufo", "SOUND_ID_JUMP_SFX_4", "Tail_Particel_Cupido", "Shuriken_GreenLaser",
         "SkyBGGreenYellow", "Frame_Ufo", 45, 0, -6, 5},
        {"HERO_ID_WITCH", "Hero_Witch", "SOUND_ID_JUMP_SFX_5", "Tail_Particel_SilverStar",
         "Shuriken_SpiderNet", "SkyBGViolet", "Frame_Witch", 45, 0.1, -9, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const std::optional<SkinData> skin = SkinUtil::getSkinData(r.id);
        // An assertion, because the lines below read through the optional.
        ASSERT_TRUE(skin.has_value());
        EXPECT_EQ(skin->heroSkin_Id(), r.id);
        EXPECT_EQ(nameOf(skin->heroSkin_Class()), r.hero);
        EXPECT_EQ(skin->heroSkin_Jump_SFX_Sound_Id(), r.sound);
        EXPECT_EQ(nameOf(skin->heroSkin_Tail_Class()), r.tail);
        EXPECT_EQ(nameOf(skin->heroSkin_Shuriken_Class()), r.shuriken);
        EXPECT_EQ(nameOf(skin->skin_Color_BG_Class()), r.sky);
        EXPECT_EQ(nameOf(skin->skin_Frame_Class()), r.frame);
        EXPECT_EQ(skin->skin_Prize(), r.prize);
        EXPECT_DOUBLE_EQ(skin->shuriken_config_rotation_speed(), r.rotation);
        EXPECT_DOUBLE_EQ(skin->tail_particel_config_x_offset(), r.tailX);
        EXPECT_DOUBLE_EQ(skin->tail_particel_config_y_offset(), r.tailY);
        // Both flags depend on the player, so a record straight from its id has them off;
        // getSkinDataListCollection sets them.
        EXPECT_FALSE(skin->isOwn());
        EXPECT_FALSE(skin->isToExpensive());
    }
    // Ids match exactly: neither another case nor a trailing space is forgiven, and the answer is
    // empty instead of a default skin.
    for (const char* notASkin : {"", "HERO_ID_RED_HERO", "hero_id_blue_hero", "HERO_ID_BLUE_HERO "}) {
        EXPECT_FALSE(SkinUtil::getSkinData(notASkin).has_value()) << notASkin;
    }
}

TEST(SkinUtil, EveryCallBuildsItsOwnRecord) {
    SkinData a = *SkinUtil::getSkinData(SkinUtil::HERO_ID_IMP);
    const SkinData b = *SkinUtil::getSkinData(SkinUtil::HERO_ID_IMP);
    // The changes to one record must not show in the other, as they would if both came from one
    // shared catalogue entry.
    a.setIsOwn(true);
    a.setSkin_Prize(1);
    EXPECT_FALSE(b.isOwn());
    EXPECT_EQ(b.skin_Prize(), 45);
}

TEST(SkinUtil, ListsAllSevenInCatalogueOrderWithOwnershipAndPrice) {
    // This is not the row order of the first test: the imp comes before the cupido and the skull
    // here.
    const std::vector<std::string> order = {"HERO_ID_START_HERO", "HERO_ID_BLUE_HERO", "HERO_ID_IMP",
                                            "HERO_ID_CUPIDO",     "HERO_ID_SKULL",     "HERO_ID_UFO",
                                            "HERO_ID_WITCH"};
    // The two flag lists run parallel to the order above, one entry per skin.
    struct Case {
        std::vector<std::string_view> owned;
        int grapes;
        std::vector<bool> own;
        std::vector<bool> tooExpensive;
    };
    // A skin is too expensive when it is not owned and its price is above the grapes. At 45 grapes
    // a price of 45 is affordable, at 44 it is not. With -5 grapes even the two skins that cost 0
    // are out of reach.
    const Case cases[] = {
        // A new game: the two free skins, with the blue hero in the list twice.
        {{"HERO_ID_START_HERO", "HERO_ID_BLUE_HERO", "HERO_ID_BLUE_HERO"},
         44,
         {true, true, false, false, false, false, false},
         {false, false, true, true, true, true, true}},
        {{"HERO_ID_START_HERO", "HERO_ID_BLUE_HERO"},
         45,
         {true, true, false, false, false, false, false},
         {false, false, false, false, false, false, false}},
        // An owned skin is never too expensive, whatever the grapes.
        {{"HERO_ID_WITCH", "HERO_ID_IMP"},
         0,
         {false, false, true, false, false, false, true},
         {false, false, false, true, true, true, false}},
        {{},
         -5,
         {false, false, false, false, false, false, false},
         {true, true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owned.size() << " owned, " << c.grapes << " grapes");
        const std::vector<SkinData> list = SkinUtil::getSkinDataListCollection(c.grapes, owning(c.owned));
        // Asserted because the index also runs over the seven expected entries.
        ASSERT_EQ(list.size(), 7u);
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].heroSkin_Id(), order[i]);
            EXPECT_EQ(list[i].isOwn(), c.own[i]) << order[i];
            EXPECT_EQ(list[i].isToExpensive(), c.tooExpensive[i]) << order[i];
        }
    }
}

TEST(SkinUtil, PicksANotOwnedSkinInCatalogueOrderOrTheWornOneWhenAllAreOwned) {
    // The blue hero is listed twice, yet five skins have to remain to choose from.
    const std::vector<SkinData> newGame =
        owning({"HERO_ID_START_HERO", "HERO_ID_BLUE_HERO", "HERO_ID_BLUE_HERO"});
    // Not owned, in catalogue order: imp, cupido, skull, ufo, witch.
    const std::pair<double, const char*> picks[] = {
        {0.0, "HERO_ID_IMP"}, {0.39, "HERO_ID_CUPIDO"}, {0.4, "HERO_ID_SKULL"}, {0.999, "HERO_ID_WITCH"}};
    // The index is floor(roll * 5): 0.39 * 5 = 1.95 gives the cupido at index 1, and 0.4 * 5 = 2
    // gives the skull at index 2.
    for (const auto& [roll, expected] : picks) {
        engine::ScriptedRandom random({roll});
        EXPECT_EQ(SkinUtil::getNotOwnedSkinId(std::string("HERO_ID_BLUE_HERO"), newGame, random), expected)
            << roll;
    }

    // With one skin left, any roll below 1 lands on index 0. No skin is worn here, which makes no
    // difference while something can still be drawn.
    engine::ScriptedRandom one({0.7});
    EXPECT_EQ(SkinUtil::getNotOwnedSkinId(std::nullopt,
                                          owning({"HERO_ID_START_HERO", "HERO_ID_BLUE_HERO", "HERO_ID_IMP",
                                                  "HERO_ID_CUPIDO", "HERO_ID_SKULL", "HERO_ID_UFO"}),
                                          one),
              "HERO_ID_WITCH");

    // The complete catalogue in reverse, so the result cannot lean on the owned list having the
    // catalogue's order.
    std::vector<SkinData> all = owning({"HERO_ID_WITCH", "HERO_ID_UFO", "HERO_ID_SKULL", "HERO_ID_CUPIDO",
                                        "HERO_ID_IMP", "HERO_ID_BLUE_HERO", "HERO_ID_START_HERO"});
    engine::ScriptedRandom none; // drawing from it would throw
    // With nothing left to draw, the worn id comes back unchanged and no roll is used; without a
    // worn skin the result is empty.
    EXPECT_EQ(SkinUtil::getNotOwnedSkinId(std::string("HERO_ID_UFO"), all, none), "HERO_ID_UFO");
    EXPECT_EQ(SkinUtil::getNotOwnedSkinId(std::nullopt, all, none), std::nullopt);
}

} // namespace
