/*
 * Plain storage for one skin, filled field by field through the setters. No setter checks its
 * value or updates another field, so price, ownership and the too-expensive flag agree only if the
 * caller sets them to match. Copying a record copies the strings but shares the pictures, which
 * are held as bare pointers.
 */
#include "game/model/SkinData.h"

#include <utility>

namespace game {

// Returns a reference into this record: it ends with the record, and a later setHeroSkin_Id
// changes the text seen through it.
const std::string& SkinData::heroSkin_Id() const {
    return heroSkin_Id_;
}
void SkinData::setHeroSkin_Id(std::string value) {
    heroSkin_Id_ = std::move(value);
}

// Null until set, like the other picture pointers. The record does not own or delete the picture,
// which must outlive it.
const ArtClass* SkinData::heroSkin_Class() const {
    return heroSkin_Class_;
}
void SkinData::setHeroSkin_Class(const ArtClass* value) {
    heroSkin_Class_ = value;
}

const std::string& SkinData::heroSkin_Jump_SFX_Sound_Id() const {
    return heroSkin_Jump_SFX_Sound_Id_;
}
void SkinData::setHeroSkin_Jump_SFX_Sound_Id(std::string value) {
    heroSkin_Jump_SFX_Sound_Id_ = std::move(value);
}

const ArtClass* SkinData::heroSkin_Tail_Class() const {
    return heroSkin_Tail_Class_;
}
void SkinData::setHeroSkin_Tail_Class(const ArtClass* value) {
    heroSkin_Tail_Class_ = value;
}

const ArtClass* SkinData::heroSkin_Shuriken_Class() const {
    return heroSkin_Shuriken_Class_;
}
void SkinData::setHeroSkin_Shuriken_Class(const ArtClass* value) {
    heroSkin_Shuriken_Class_ = value;
}

const ArtClass* SkinData::skin_Color_BG_Class() const {
    return skin_Color_BG_Class_;
}
void SkinData::setSkin_Color_BG_Class(const ArtClass* value) {
    skin_Color_BG_Class_ = value;
}

const ArtClass* SkinData::skin_Frame_Class() const {
    return skin_Frame_Class_;
}
void SkinData::setSkin_Frame_Class(const ArtClass* value) {
    skin_Frame_Class_ = value;
}

std::int32_t SkinData::skin_Prize() const {
    return skin_Prize_;
}
void SkinData::setSkin_Prize(std::int32_t value) {
    skin_Prize_ = value;
}

bool SkinData::isOwn() const {
    return isOwn_;
}
void SkinData::setIsOwn(bool value) {
    isOwn_ = value;
}

// A stored flag, not worked out from the price on reading. It goes stale when the player's grapes
// change, until someone sets it again.
bool SkinData::isToExpensive() const {
    return isToExpensive_;
}
void SkinData::setIsToExpensive(bool value) {
    isToExpensive_ = value;
}

double SkinData::shuriken_config_rotation_speed() const {
    return shuriken_config_rotation_speed_;
}
void SkinData::setShuriken_config_rotation_speed(double value) {
    shuriken_config_rotation_speed_ = value;
}

double SkinData::tail_particel_config_x_offset() const {
    return tail_particel_config_x_offset_;
}
void SkinData::setTail_particel_config_x_offset(double value) {
    tail_particel_config_x_offset_ = value;
}

double SkinData::tail_particel_config_y_offset() const {
    return tail_particel_config_y_offset_;
}
void SkinData::setTail_particel_config_y_offset(double value) {
    tail_particel_config_y_offset_ = value;
}

} // namespace game
