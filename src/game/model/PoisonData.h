#pragma once

#include <cstdint>

namespace game {

// One running poisoning of the current monster.
class PoisonData {
public:
    double poisonDamagePerTick() const;
    void setPoisonDamagePerTick(double value);

    // Ticks left.
    std::int32_t poisonDuration() const;
    void setPoisonDuration(std::int32_t value);

private:
    double poisonDamagePerTick_ = 0.0;
    std::int32_t poisonDuration_ = 0;
};

} // namespace game
