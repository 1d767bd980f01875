/*
 * Keeps the skins in a constant table and builds SkinData records from it on request. getSkinData
 * copies one row into a fresh record; getSkinDataListCollection calls it for each id in
 * CATALOGUE_ORDER and adds the marks that depend on the player. isOwned decides ownership by
 * comparing ids, for that list and for the random pick in getNotOwnedSkinId. Every call works from
 * its arguments, so a list built earlier does not follow later purchases.
 */
#include "game/model/SkinUtil.h"

#include "art/ArtClasses.h"
#include "game/SoundManager.h"

#include <algorithm>

namespace game {

namespace {

// One row of the catalogue, in the columns that fill a SkinData.
struct SkinRow {
    std::string_view id;
    const ArtClass* hero;
    std::string_view jumpSoundId;
    const ArtClass* tail;
    const ArtClass* shuriken;
    const ArtClass* sky;
    const ArtClass* frame;
    std::int32_t prize;
    double rotationSpeed;
    double tailXOffset;
    double tailYOffset;
};

// Shared by all skins that are not free; the first two rows of the table have price 0 instead.
constexpr std::int32_t SKIN_PRICE = 45;

// Rows are found by id, so their order does not matter and differs from CATALOGUE_ORDER, where the
// imp comes before the skull. Each id in CATALOGUE_ORDER needs a row here. The columns are
// positional and must follow the fields of SkinRow.
const SkinRow SKINS[] = {
    {SkinUtil::HERO_ID_START_HERO, &art::Hero_StartHero, SoundManager::SOUND_ID_JUMP_SFX_1,
     &art::Tail_Particel_BlackCircle, &art::ShurikenModel_1, &art::SkyBGOrange, &art::Frame_StartHero, 0, 0.2,
     0, 0},
    {SkinUtil::HERO_ID_BLUE_HERO, &art::Hero_BlueNinja, SoundManager::SOUND_ID_JUMP_SFX_2,
     &art::Tail_Particel_BlackCircle, &art::ShurikenModel_2, &art::SkyBGBlue, &art::Frame_BlueNinja, 0, 0.2,
     0, 0},
    {SkinUtil::HERO_ID_SKULL, &art::Hero_Skull, SoundManager::SOUND_ID_JUMP_SFX_3, &art::Tail_Particel_Skull,
     &art::Shuriken_Skull, &art::SkyBGGray, &art::Frame_Skull, SKIN_PRICE, 0.2, -3, -1},
    {SkinUtil::HERO_ID_CUPIDO, &art::Hero_Cupido, SoundManager::SOUND_ID_JUMP_SFX_1,
     &art::Tail_Particel_Cupido, &art::Shuriken_Cupido, &art::SkyBGBlue, &art::Frame_Cupido, SKIN_PRICE, 0.2,
     -4, 1},
    {SkinUtil::HERO_ID_IMP, &art::Hero_Imp, SoundManager::SOUND_ID_JUMP_SFX_2,
     &art::Tail_Particel_BlackCircle, &art::Shuriken_Imp, &art::SkyBGRed, &art::Frame_Imp, SKIN_PRICE, 0, -2,
     1},
    {SkinUtil::HERO_ID_UFO, &art::Hero_Ufo, SoundManager::SOUND_ID_JUMP_SFX_4, &art::Tail_Particel_Cupido,
     &art::Shuriken_GreenLaser, &art::SkyBGGreenYellow, &art::Frame_Ufo, SKIN_PRICE, 0, -6, 5},
    {SkinUtil::HERO_ID_WITCH, &art::Hero_Witch, SoundManager::SOUND_ID_JUMP_SFX_5,
     &art::Tail_Particel_SilverStar, &art::Shuriken_SpiderNet, &art::SkyBGViolet, &art::Frame_Witch,
     SKIN_PRICE, 0.1, -9, 4},
};

} // namespace

// Searches the table from the top and compares the id exactly. The record is a copy with its own
// strings, so changing it leaves the table as it is.
std::optional<SkinData> SkinUtil::getSkinData(std::string_view heroId) {
    const auto row =
        std::find_if(std::begin(SKINS), std::end(SKINS), [&](const SkinRow& r) { return heroId == r.id; });
    if (row == std::end(SKINS)) {
        return std::nullopt;
    }
    SkinData skin;
    skin.setHeroSkin_Id(std::string(row->id));
    skin.setHeroSkin_Class(row->hero);
    skin.setHeroSkin_Jump_SFX_Sound_Id(std::string(row->jumpSoundId));
    skin.setHeroSkin_Tail_Class(row->tail);
    skin.setHeroSkin_Shuriken_Class(row->shuriken);
    skin.setSkin_Color_BG_Class(row->sky);
    skin.setSkin_Frame_Class(row->frame);
    skin.setSkin_Prize(row->prize);
    skin.setShuriken_config_rotation_speed(row->rotationSpeed);
    skin.setTail_particel_config_x_offset(row->tailXOffset);
    skin.setTail_particel_config_y_offset(row->tailYOffset);
    return skin;
}

// Looks only at the ids, so the isOwn flag inside the list's records is ignored. An empty list
// means nothing is owned, not even the free skins.
bool SkinUtil::isOwned(std::string_view heroId, const std::vector<SkinData>& ownSkinList) {
    return std::any_of(ownSkinList.begin(), ownSkinList.end(),
                       [&](const SkinData& owned) { return owned.heroSkin_Id() == heroId; });
}

std::vector<SkinData> SkinUtil::getSkinDataListCollection(std::int32_t grapesAmount,
                                                          const std::vector<SkinData>& ownSkinList) {
    std::vector<SkinData> list;
    list.reserve(CATALOGUE_ORDER.size());
    for (const std::string_view id : CATALOGUE_ORDER) {
        // Dereferenced without a check, which holds only because every id in CATALOGUE_ORDER has a
        // row in SKINS. An id added there alone would make this undefined behaviour.
        SkinData skin = *getSkinData(id);
        skin.setIsOwn(isOwned(id, ownSkinList));
        // An owned skin keeps the default false, whatever its price.
        if (!skin.isOwn()) {
            // Having exactly the price is enough: with 45 grapes a skin for 45 is not too
            // expensive, with 44 it is.
            skin.setIsToExpensive(grapesAmount < skin.skin_Prize());
        }
        list.push_back(std::move(skin));
    }
    return list;
}

// Gathers the ids not owned and picks one of them, free skins included. The result is empty only
// when all are owned and actualSkinId is itself empty.
std::optional<std::string> SkinUtil::getNotOwnedSkinId(const std::optional<std::string>& actualSkinId,
                                                       const std::vector<SkinData>& ownSkinList,
                                                       engine::RandomSource& random) {
    std::vector<std::string_view> notOwned;
    for (const std::string_view id : CATALOGUE_ORDER) {
        if (!isOwned(id, ownSkinList)) {
            notOwned.push_back(id);
        }
    }
    // Leaves before the draw, since there would be no valid index to pick; the random source is
    // not used in this case.
    if (notOwned.empty()) {
        return actualSkinId;
    }
    return std::string(
        notOwned[static_cast<std::size_t>(engine::pickIndex(random, static_cast<int>(notOwned.size())))]);
}

} // namespace game
