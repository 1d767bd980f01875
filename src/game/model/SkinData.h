#pragma once

#include "game/ArtClass.h"

#include <cstdint>
#include <string>

namespace game {

// One hero skin: its pictures, jump sound, price and the settings of its thrown star and trail.
class SkinData {
public:
    const std::string& heroSkin_Id() const;
    void setHeroSkin_Id(std::string value);

    // The hero in the gate run, the main menu and the arena.
    const ArtClass* heroSkin_Class() const;
    void setHeroSkin_Class(const ArtClass* value);

    // Played on every jump and as the laboratory's sample.
    const std::string& heroSkin_Jump_SFX_Sound_Id() const;
    void setHeroSkin_Jump_SFX_Sound_Id(std::string value);

    // The particle of the hero's trail in the gate run.
    const ArtClass* heroSkin_Tail_Class() const;
    void setHeroSkin_Tail_Class(const ArtClass* value);

    // The star the hero throws in the arena.
    const ArtClass* heroSkin_Shuriken_Class() const;
    void setHeroSkin_Shuriken_Class(const ArtClass* value);

    // The sky colour behind every screen.
    const ArtClass* skin_Color_BG_Class() const;
    void setSkin_Color_BG_Class(const ArtClass* value);

    // The framed portrait for the gallery, the pop-ups and the shared picture.
    const ArtClass* skin_Frame_Class() const;
    void setSkin_Frame_Class(const ArtClass* value);

    // Price in grapes; 0 for a free skin.
    std::int32_t skin_Prize() const;
    void setSkin_Prize(std::int32_t value);

    bool isOwn() const;
    void setIsOwn(bool value);

    // Only meaningful for a skin not owned: the player has fewer grapes than its price.
    bool isToExpensive() const;
    void setIsToExpensive(bool value);

    // Radians added to the thrown star's rotation every frame.
    double shuriken_config_rotation_speed() const;
    void setShuriken_config_rotation_speed(double value);

    // Where trail particles appear relative to the hero, in pixels (x, then y).
    double tail_particel_config_x_offset() const;
    void setTail_particel_config_x_offset(double value);

    double tail_particel_config_y_offset() const;
    void setTail_particel_config_y_offset(double value);

private:
    std::string heroSkin_Id_;
    const ArtClass* heroSkin_Class_ = nullptr;
    std::string heroSkin_Jump_SFX_Sound_Id_;
    const ArtClass* heroSkin_Tail_Class_ = nullptr;
    const ArtClass* heroSkin_Shuriken_Class_ = nullptr;
    const ArtClass* skin_Color_BG_Class_ = nullptr;
    const ArtClass* skin_Frame_Class_ = nullptr;
    std::int32_t skin_Prize_ = 0;
    bool isOwn_ = false;
    bool isToExpensive_ = false;
    double shuriken_config_rotation_speed_ = 0.0;
    double tail_particel_config_x_offset_ = 0.0;
    double tail_particel_config_y_offset_ = 0.0;
};

} // namespace game
