#pragma once

#include "game/view/components/arena/DamageLabel.h"

namespace game {

// The number of a plain hit: it appears at a random spot over the monster's left part and rises ever faster.
class NormalDamageLabel : public DamageLabel {
public:
    static constexpr double START_SPEED = 2;
    static constexpr double ACCELERATION = 0.1;
    // The area it starts in, about the monster (see placeAtRandom).
    static constexpr double START_X_OFFSET = -10;
    static constexpr double START_X_SPREAD = 60;
    static constexpr double START_Y_OFFSET = -120;
    static constexpr double START_Y_SPREAD = 50;

    // startX and startY: the monster's left edge and top. Each frame it speeds up by ACCELERATION, then rises
    // by the new speed.
    NormalDamageLabel(std::int32_t damage, std::int32_t startX, std::int32_t startY);
};

} // namespace game
