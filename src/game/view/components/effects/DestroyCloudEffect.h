#pragma once

#include "engine/core/Geometry.h"
#include "game/view/components/effects/CloudEffect.h"

namespace game {

// The burst of small clouds when the hero crashes or a monster dies, at the burst's centre: ten clouds
// drift up and to the left (−0.5, −1 or −1.5 units per frame on each axis) and are gone in 20 frames.
class DestroyCloudEffect : public CloudEffect {
public:
    static constexpr int AMOUNT = 10;
    static constexpr double ALPHA_DECREASE_SPEED = 0.05;
    // The clouds are at least half opaque for this many frames after the start.
    static constexpr int HALF_FADED_FRAMES = 10;

    DestroyCloudEffect();

    // The area, in the effect's own units, that its clouds cover over the next HALF_FADED_FRAMES frames:
    // asked right after the start, all the while they are at least half opaque. A caller keeps it on the
    // screen so that the burst is seen whole.
    engine::Rectangle extentWhileShowing() const;
};

} // namespace game
