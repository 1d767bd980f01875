#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

// The upgrade levels of the eight shuriken stats, each from 0 (never upgraded) up to the forge's
// maximum. Every stat is also reachable by its display name, which the forge shows as the row title.
class ShurikenData {
public:
    static constexpr std::string_view TITEL_DAMAGE = "Base Damage";
    static constexpr std::string_view TITEL_ACCURACY = "Accuracy";
    static constexpr std::string_view TITEL_CRIT_CHANCE = "Critical Hit";
    static constexpr std::string_view TITEL_CRIT_DAMAGE = "Crit. Damage";
    static constexpr std::string_view TITEL_POISON_CHANCE = "Poison";
    static constexpr std::string_view TITEL_POISON_DAMAGE = "Poison Dmg.";
    static constexpr std::string_view TITEL_FREEZ_DAMAGE_MULTIPLIKATOR = "Freeze Dmg.";
    static constexpr std::string_view TITEL_FREEZ = "Freeze";

    // The eight stat names, in the order of the level fields below.
    static constexpr std::array<std::string_view, 8> STAT_NAMES = {TITEL_DAMAGE,
                                                                   TITEL_ACCURACY,
                                                                   TITEL_CRIT_CHANCE,
                                                                   TITEL_CRIT_DAMAGE,
                                                                   TITEL_POISON_CHANCE,
                                                                   TITEL_POISON_DAMAGE,
                                                                   TITEL_FREEZ_DAMAGE_MULTIPLIKATOR,
                                                                   TITEL_FREEZ};

    // The level of the stat with this display name; throws std::invalid_argument for any other text.
    std::int32_t levelOf(std::string_view statName) const;
    // Sets the level of the stat with this display name; throws std::invalid_argument for any other text.
    void setLevelOf(std::string_view statName, std::int32_t level);

    std::int32_t damage_lvl() const;
    void setDamage_lvl(std::int32_t value);

    std::int32_t accuracy_lvl() const;
    void setAccuracy_lvl(std::int32_t value);

    std::int32_t critical_chance_lvl() const;
    void setCritical_chance_lvl(std::int32_t value);

    std::int32_t critical_damage_bonus_lvl() const;
    void setCritical_damage_bonus_lvl(std::int32_t value);

    std::int32_t poison_chance_lvl() const;
    void setPoison_chance_lvl(std::int32_t value);

    std::int32_t poison_damage_multiplikator_lvl() const;
    void setPoison_damage_multiplikator_lvl(std::int32_t value);

    std::int32_t freez_damage_multiplikator_lvl() const;
    void setFreez_damage_multiplikator_lvl(std::int32_t value);

    std::int32_t freez_lvl() const;
    void setFreez_lvl(std::int32_t value);

private:
    using LevelField = std::int32_t ShurikenData::*;
    static LevelField levelField(std::string_view statName);

    std::int32_t damage_lvl_ = 0;
    std::int32_t accuracy_lvl_ = 0;
    std::int32_t critical_chance_lvl_ = 0;
    std::int32_t critical_damage_bonus_lvl_ = 0;
    std::int32_t poison_chance_lvl_ = 0;
    std::int32_t poison_damage_multiplikator_lvl_ = 0;
    std::int32_t freez_damage_multiplikator_lvl_ = 0;
    std::int32_t freez_lvl_ = 0;
};

} // namespace game
