/*
 * Stores the shuriken's upgrade levels as plain integers and gives two ways to reach them: a
 * getter and setter per stat, or levelOf and setLevelOf with a display name. The by-name calls
 * both go through levelField, which turns the name into a pointer to the matching member, so both
 * ways read and write the same fields. Setters store the value as given, with no range check, so
 * keeping a level between 0 and the maximum is up to the caller.
 */
#include "game/model/ShurikenData.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace game {

std::int32_t ShurikenData::damage_lvl() const {
    return damage_lvl_;
}
void ShurikenData::setDamage_lvl(std::int32_t value) {
    damage_lvl_ = value;
}

std::int32_t ShurikenData::accuracy_lvl() const {
    return accuracy_lvl_;
}
void ShurikenData::setAccuracy_lvl(std::int32_t value) {
    accuracy_lvl_ = value;
}

std::int32_t ShurikenData::critical_chance_lvl() const {
    return critical_chance_lvl_;
}
void ShurikenData::setCritical_chance_lvl(std::int32_t value) {
    critical_chance_lvl_ = value;
}

std::int32_t ShurikenData::critical_damage_bonus_lvl() const {
    return critical_damage_bonus_lvl_;
}
void ShurikenData::setCritical_damage_bonus_lvl(std::int32_t value) {
    critical_damage_bonus_lvl_ = value;
}

std::int32_t ShurikenData::poison_chance_lvl() const {
    return poison_chance_lvl_;
}
void ShurikenData::setPoison_chance_lvl(std::int32_t value) {
    poison_chance_lvl_ = value;
}

std::int32_t ShurikenData::poison_damage_multiplikator_lvl() const {
    return poison_damage_multiplikator_lvl_;
}
void ShurikenData::setPoison_damage_multiplikator_lvl(std::int32_t value) {
    poison_damage_multiplikator_lvl_ = value;
}

std::int32_t ShurikenData::freez_damage_multiplikator_lvl() const {
    return freez_damage_multiplikator_lvl_;
}
void ShurikenData::setFreez_damage_multiplikator_lvl(std::int32_t value) {
    freez_damage_multiplikator_lvl_ = value;
}

std::int32_t ShurikenData::freez_lvl() const {
    return freez_lvl_;
}
void ShurikenData::setFreez_lvl(std::int32_t value) {
    freez_lvl_ = value;
}

// Finds the name's position in STAT_NAMES and returns the member pointer at the same position in
// FIELDS. The match is exact, so case and the dots in "Crit. Damage" count.
ShurikenData::LevelField ShurikenData::levelField(std::string_view statName) {
    // Must stay in the order of STAT_NAMES, since only the position links a name to its field. For
    // example "Critical Hit" is entry 2 in both. A name added there without a field here would
    // leave a null member pointer at the end.
    static constexpr std::array<LevelField, STAT_NAMES.size()> FIELDS = {
        &ShurikenData::damage_lvl_,
        &ShurikenData::accuracy_lvl_,
        &ShurikenData::critical_chance_lvl_,
        &ShurikenData::critical_damage_bonus_lvl_,
        &ShurikenData::poison_chance_lvl_,
        &ShurikenData::poison_damage_multiplikator_lvl_,
        &ShurikenData::freez_damage_multiplikator_lvl_,
        &ShurikenData::freez_lvl_};
    for (std::size_t i = 0; i < STAT_NAMES.size(); ++i) {
        if (STAT_NAMES[i] == statName) {
            return FIELDS[i];
        }
    }
    throw std::invalid_argument("Unknown shuriken stat: " + std::string(statName));
}

std::int32_t ShurikenData::levelOf(std::string_view statName) const {
    return this->*levelField(statName);
}

// The lookup runs before the assignment, so an unknown name throws and leaves the levels
// unchanged.
void ShurikenData::setLevelOf(std::string_view statName, std::int32_t level) {
    this->*levelField(statName) = level;
}

} // namespace game
