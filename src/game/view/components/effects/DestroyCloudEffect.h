#pragma once

#include "game/view/components/effects/CloudEffect.h"

namespace game {

// The burst of small clouds when the hero crashes or a monster dies, at the burst's centre: ten clouds
// drift up and to the left (−0.5, −1 or −1.5 units per frame on each axis) and are gone in 20 frames.
class DestroyCloudEffect : public CloudEffect {
public:
    static constexpr int AMOUNT = 10;
    static constexpr double ALPHA_DECREASE_SPEED = 0.05;

    DestroyCloudEffect();
};

} // namespace game
