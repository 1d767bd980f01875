#pragma once

#include "game/view/components/effects/CloudEffect.h"

namespace game {

// The green puff behind a poison number: eight clouds drift at −0.5, 0 or 0.5 units per frame on each axis,
// grow and fade out together in 50 frames.
class PoisonCloudEffect : public CloudEffect {
public:
    static constexpr int AMOUNT = 8;
    static constexpr double ALPHA_DECREASE_SPEED = 0.02;

    PoisonCloudEffect();
};

} // namespace game
