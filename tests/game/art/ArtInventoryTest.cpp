// The compiled pictures against the game's inventory: every class, its folder and its nominal size.
#include "art/ArtClasses.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

// The rows below fill these fields by position. Name and folder have the same type, and so do
// width and height, so swapping two of them still compiles and shows up only as a failed
// comparison in the test.
struct InventoryRow {
    // The key handed to byName(). It has to be unique across both tables, because the names are
    // gathered in a set in which a repeated one counts once.
    std::string_view name;
    // Written with forward slashes and without one at the end, as in "assets/arena"; the compiled
    // folder has to match it character for character.
    std::string_view folder;
    // Width and height are compared exactly, with no tolerance, so fractions have to be written
    // out in full: a picture of 294.3 does not match a row that says 294.
    double width;
    double height;
};

// A picture added to the game needs a row here and a higher count in the test below, which expects
// 160 different names from this table alone. The order of the rows does not matter to the test, as
// each one is looked up by its name. The texts are string literals, so the views in the rows stay
// valid for the whole run.
const InventoryRow INVENTORY[] = {
    {"AdvancedBGPart_1", "assets", 640, 294.3},
    {"AdvancedBGPart_2", "assets", 640, 319.25},
    {"BlackRamp", "assets", 165, 300},
    {"Cloud_1", "assets", 296.85, 203.5},
    {"Cloud_2", "assets", 260.3, 138.4},
    {"Cloud_3", "assets", 263.15, 201.3},
    {"Cloud_4", "assets", 144.85, 92.65},
    {"DestoyCloud", "assets", 25, 18},
    {"TumbloqTitel", "assets", 500, 181.55},
    {"LoadingBGImage", "assets", 640.05, 343.95},
    {"PoisonCloud", "assets", 25, 18},
    {"TapIcon", "assets", 60, 100},
    {"TreasureAndShovel", "assets/arena", 130, 82},
    {"LandscapeBG_1", "assets/background", 640, 282.5},
    {"LandscapeBG_2", "assets/background", 597.8, 197.25},
    {"LandscapeBG_3", "assets/background", 640, 273.15},
    {"LandscapeBG_4", "assets/background", 640, 357.5},
    {"ArenaStartButtonDown", "assets/buttons", 238.5, 60},
    {"ArenaStartButtonUp", "assets/buttons", 238.5, 60},
    {"BackButtonDown", "assets/buttons", 200, 60},
    {"BackButtonUp", "assets/buttons", 200, 60},
    {"BuyButtonLaborUp", "assets/buttons", 60, 60},
    {"DigButtonDown", "assets/buttons", 208, 60},
    {"DigButtonUp", "assets/buttons", 208, 60},
    {"DownloadHDButtonDown", "assets/buttons", 239, 60},
    {"DownloadHDButtonUp", "assets/buttons", 239, 60},
    {"FBLongButtonDown", "assets/buttons", 238.5, 60},
    {"FBLongButtonUp", "assets/buttons", 238.5, 60},
    {"FBPageButtonDown", "assets/buttons", 80, 80}, // the round community icon pressed, like its Up picture
    {"FBPageButtonUp", "assets/buttons", 80, 80},
    {"ForgeButtonDown", "assets/buttons", 100, 100},
    {"ForgeButtonUp", "assets/buttons", 100, 100},
    {"ForgeLeftButtonDown", "assets/buttons", 200, 60},
    {"ForgeLeftButtonUp", "assets/buttons", 200, 60},
    {"HDButtonDown", "assets/buttons", 80, 80},
    {"HDButtonUp", "assets/buttons", 80, 80},
    {"HighScoreButtonDown", "assets/buttons", 100, 100},
    {"HighScoreButtonUp", "assets/buttons", 100, 100},
    {"HomeLeftButtonDown", "assets/buttons", 200, 60},
    {"HomeLeftButtonUp", "assets/buttons", 200, 60},
    {"HomeRightButtonDown", "assets/buttons", 200, 60},
    {"HomeRightButtonUp", "assets/buttons", 200, 60},
    {"LabButtonDown", "assets/buttons", 200, 60},
    {"LabButtonUp", "assets/buttons", 200, 60},
    {"MainLaborButtonDown", "assets/buttons", 80, 80},
    {"MainLaborButtonUp", "assets/buttons", 80, 80},
    {"PlayGameButtonDown", "assets/buttons", 200, 200},
    {"PlayGameButtonUp", "assets/buttons", 200, 200},
    {"PopUpCloseButtonDown", "assets/buttons", 80, 80},
    {"PopUpCloseButtonUp", "assets/buttons", 80, 80},
    {"RatingButtonDown", "assets/buttons", 238.5, 60},
    {"RatingButtonUp", "assets/buttons", 238.5, 60},
    {"SoundMuteButtonUp", "assets/buttons", 80, 80},
    {"SoundUnMuteButtonUp", "assets/buttons", 80, 80},
    {"TryAgainButtonDown", "assets/buttons", 238.5, 60},
    {"TryAgainButtonUp", "assets/buttons", 238.5, 60},
    {"ForgeWithFire", "assets/forge", 405, 176.25},
    {"LeftColumnRowBG", "assets/forge", 130, 60},
    {"LevelMarkerIcon", "assets/forge", 10, 20},
    {"ListBlackRoundFooter", "assets/forge", 405, 20},
    {"LockedIcon", "assets/forge", 26, 40},
    {"RightColumnRowBG", "assets/forge", 268, 60},
    {"UpgradeButtonDown", "assets/forge", 60, 60},
    {"UpgradeButtonUp", "assets/forge", 60, 60},
    {"UpgradeCompleated", "assets/forge", 25, 25},
    {"ConsumableFireballIcon", "assets/header", 45.3, 56.75},
    {"ConsumableGrapesIcon", "assets/header", 37.15, 56.65},
    {"ConsumableResourcesBG", "assets/header", 100, 69.15},
    {"ConsumableResourcesSmallBG", "assets/header", 70, 48},
    {"GoldIcon", "assets/header", 25, 25},
    {"GrapesIcon", "assets/header", 32.75, 26.6},
    {"KarmaIcon", "assets/header", 30, 30},
    {"MonsterHPIcon", "assets/header", 27, 25},
    {"PotionBG", "assets/header", 69, 62.15},
    {"PotionDamageIcon", "assets/header", 29, 38},
    {"PotionFreezIcon", "assets/header", 27, 37},
    {"PotionLootIcon", "assets/header", 27, 37},
    {"PotionPoisonIcon", "assets/header", 23, 39},
    {"ResourcesLabelBG", "assets/header", 118, 35},
    {"BuyFrameButtonUp", "assets/labor", 72, 72},
    {"Coins5Icon", "assets/labor", 51.8, 44},
    {"FrameLine", "assets/labor", 70.35, 19.95},
    {"FramePrizeBG", "assets/labor", 192.5, 72},
    {"LaborTable", "assets/labor", 405, 139},
    {"LeftFrameButton", "assets/labor", 40, 45},
    {"OwnFrameIcon", "assets/labor", 72, 72},
    {"RightFrameButton", "assets/labor", 40, 45},
    {"SoundFrameButtonUp", "assets/labor", 40, 40},
    {"FreezCristals", "assets/monsters", 175.55, 52.05},
    {"ID_1_StartMonster", "assets/monsters", 65.45, 142.5},
    {"ID_1_StartMonsterFrozenLayer", "assets/monsters", 69.15, 145.5},
    {"ID_2_DummyMonster", "assets/monsters", 66.75, 83.9},
    {"ID_2_DummyMonsterFrozenLayer", "assets/monsters", 70.55, 87.3},
    {"ID_3_AgroMonster", "assets/monsters", 103.4, 118.75},
    {"ID_3_AgroMonsterFrozenLayer", "assets/monsters", 115.55, 127.9},
    {"ID_4_BrothersMonster", "assets/monsters", 169.65, 129.4},
    {"ID_4_BrothersMonsterFrozenLayer", "assets/monsters", 174, 140},
    {"ID_5_HydraMonster", "assets/monsters", 122.5, 137},
    {"ID_5_HydraMonsterFrozenLayer", "assets/monsters", 125.15, 147.05},
    {"ID_6_PlantMonster", "assets/monsters", 98.7, 130},
    {"ID_6_PlantMonsterFrozenLayer", "assets/monsters", 105, 150.5},
    {"ID_7_DummyTridentMonster", "assets/monsters", 120, 88.3},
    {"ID_7_DummyTridentMonsterFrozenLayer", "assets/monsters", 123.15, 93.7},
    {"ID_8_MaschroomMonster", "assets/monsters", 123.8, 108.1},
    {"ID_8_MaschroomMonsterFrozenLayer", "assets/monsters", 135, 118.4},
    {"ID_9_HedgehogMonster", "assets/monsters", 116.15, 96},
    {"ID_9_HedgehogMonsterFrozenLayer", "assets/monsters", 135, 102.2},
    {"ID_10_Brothers2Monster", "assets/monsters", 98.3, 129.4},
    {"ID_10_Brothers2MonsterFrozenLayer", "assets/monsters", 110, 150.5},
    {"ID_11_Hydra2Monster", "assets/monsters", 83, 130},
    {"ID_11_Hydra2MonsterFrozenLayer", "assets/monsters", 95, 146.15},
    {"ID_12_SmallDragonMonster", "assets/monsters", 130.45, 117.95},
    {"ID_12_SmallDragonMonsterFrozenLayer", "assets/monsters", 135, 141.6},
    {"DamageDealtIcon", "assets/popup", 32.85, 25.15},
    {"DigBarShovelIcon", "assets/popup", 29, 40.05},
    {"HDStoreIcon", "assets/popup", 120, 119.9},
    {"LevelItemLabelBG", "assets/popup", 140, 38},
    {"OnlineLaddersButtonDown", "assets/popup", 240, 60},
    {"OnlineLaddersButtonUp", "assets/popup", 240, 60},
    {"PopUpTitelBg", "assets/popup", 240, 45},
    {"RatingQuest5Hearths", "assets/popup", 200, 33.2},
    {"RatingQuest5Stars", "assets/popup", 200, 33.2},
    {"ScoreItemLabelBG", "assets/popup", 118, 35},
    {"ShareButtonDown", "assets/popup", 240, 60},
    {"ShareButtonUp", "assets/popup", 240, 60},
    {"TreasureBig", "assets/popup", 240, 155},
    {"SkyBGBlue", "assets/skins/colorbg", 640, 960},
    {"SkyBGGray", "assets/skins/colorbg", 640, 960},
    {"SkyBGGreenYellow", "assets/skins/colorbg", 640, 960},
    {"SkyBGOrange", "assets/skins/colorbg", 640, 960},
    {"SkyBGRed", "assets/skins/colorbg", 640, 960},
    {"SkyBGViolet", "assets/skins/colorbg", 640, 960},
    {"Frame_BlueNinja", "assets/skins/frames", 405, 205},
    {"Frame_Cupido", "assets/skins/frames", 405, 205},
    {"Frame_Imp", "assets/skins/frames", 405.2, 205},
    {"Frame_Skull", "assets/skins/frames", 405, 205},
    {"Frame_StartHero", "assets/skins/frames", 405, 205},
    {"Frame_Ufo", "assets/skins/frames", 405, 205},
    {"Frame_Witch", "assets/skins/frames", 405, 205},
    {"Hero_BlueNinja", "assets/skins/heroes", 70, 52.15},
    {"Hero_Cupido", "assets/skins/heroes", 81.7, 52.1},
    {"Hero_Imp", "assets/skins/heroes", 74.2, 55},
    {"Hero_Skull", "assets/skins/heroes", 43.65, 49.3},
    {"Hero_StartHero", "assets/skins/heroes", 70, 52.15},
    {"Hero_Ufo", "assets/skins/heroes", 80, 49},
    {"Hero_Witch", "assets/skins/heroes", 76.05, 72.45},
    {"Shuriken_Cupido", "assets/skins/shurikens", 16.05, 16},
    {"Shuriken_GreenLaser", "assets/skins/shurikens", 35, 11.45},
    {"Shuriken_Imp", "assets/skins/shurikens", 37.75, 16.4},
    {"Shuriken_Skull", "assets/skins/shurikens", 33, 14},
    {"Shuriken_SpiderNet", "assets/skins/shurikens", 27, 29.25},
    {"ShurikenModel_1", "assets/skins/shurikens", 15, 15},
    {"ShurikenModel_2", "assets/skins/shurikens", 15.95, 16},
    {"Tail_Particel_BlackCircle", "assets/skins/tails", 48, 48},
    {"Tail_Particel_Cupido", "assets/skins/tails", 49.05, 35},
    {"Tail_Particel_Imp", "assets/skins/tails", 60, 60},
    {"Tail_Particel_SilverStar", "assets/skins/tails", 45.05, 42.95},
    {"Tail_Particel_Skull", "assets/skins/tails", 48, 48},
    {"RedArrow", "assets/tutorial", 70, 65},
    {"TapToJumpImage", "assets/tutorial", 240, 154.25},
};

// Pictures of our own beside the game's inventory: the desktop's pop-ups (the quit question), and the plate
// under the leaderboards and the pause notice.
const InventoryRow DESKTOP_PICTURES[] = {
    {"PopUpPlateBg", "assets/popup", 60, 60},          {"PlayOnButtonDown", "assets/buttons", 238.5, 60},
    {"PlayOnButtonUp", "assets/buttons", 238.5, 60},   {"QuitGameButtonDown", "assets/buttons", 238.5, 60},
    {"QuitGameButtonUp", "assets/buttons", 238.5, 60},
};

// Checks in both directions. Each row is looked up among the compiled pictures, which finds absent
// or altered ones; then the full sets of names are compared, which finds compiled pictures that
// have no row in either table.
TEST(ArtInventory, EveryPictureIsCompiledWithItsFolderAndSize) {
    std::set<std::string_view> expected;
    const auto expectCompiled = [&expected](const InventoryRow& row) {
        // Entered before the lookup, so the name of a picture that was not compiled still stands
        // in the expected set and turns up again in the comparison of the sets.
        expected.insert(row.name);
        const game::ArtClass* art = game::art::byName(row.name);
        // A fatal check in a lambda leaves only the lambda. A picture that is not found therefore
        // skips its own remaining checks, which would read through a null pointer, while the loop
        // goes on and reports further absent pictures in the same run.
        ASSERT_NE(art, nullptr) << row.name;
        // These checks are not fatal, so a row with a wrong folder and a wrong size reports both
        // at once. The name is added to each message because the loop gives no other hint of which
        // row failed.
        EXPECT_EQ(art->folder, row.folder) << row.name;
        EXPECT_EQ(art->width, row.width) << row.name;
        EXPECT_EQ(art->height, row.height) << row.name;
        // A picture can be listed with the right name and size and still have no drawing data;
        // this catches that case.
        EXPECT_FALSE(art->svg.empty()) << row.name;
    };
    for (const InventoryRow& row : INVENTORY) {
        expectCompiled(row);
    }
    // Taken before the desktop's rows are added, so it counts the game's inventory alone. A row
    // entered twice does not raise the number, and one copied without changing its name leaves it
    // short. With the four desktop pictures the set then grows to 164.
    EXPECT_EQ(expected.size(), 160u);
    for (const InventoryRow& row : DESKTOP_PICTURES) {
        expectCompiled(row);
    }
    std::set<std::string_view> compiled;
    // Goes through what was really compiled, independently of the tables, since lookups by known
    // names could never reveal a picture nobody listed.
    for (const game::ArtClass* art : game::art::all()) {
        compiled.insert(art->name);
    }
    // Both sets are sorted by name, so the order in which all() gives the pictures has no
    // influence. Equality needs the same names on both sides: one too many fails just as one too
    // few does.
    EXPECT_EQ(compiled, expected);
    // An unknown name has to give null; without that, the null check on each row would prove
    // nothing about whether its picture exists.
    EXPECT_EQ(game::art::byName("NoSuchPicture"), nullptr);
}

TEST(ArtInventory, EveryPictureIsFinished) {
    // Stand-ins are marked data-placeholder="true" on their root element until they are drawn.
    for (const game::ArtClass* art : game::art::all()) {
        // Looks at the picture's bytes as text without copying them. Reading any object through a
        // char pointer is allowed in C++, and the length is passed along, so the data needs no
        // terminating zero.
        const std::string_view svg(reinterpret_cast<const char*>(art->svg.data()), art->svg.size());
        // Searches the whole text for the attribute's name alone, so the mark counts wherever it
        // stands and whatever its value; even one set to "false" fails. A finished picture has to
        // lose the attribute altogether. The check is not fatal, so a single run names every
        // picture still to be drawn.
        EXPECT_EQ(svg.find("data-placeholder"), std::string_view::npos)
            << art->name << " is still a placeholder";
    }
}

} // namespace
