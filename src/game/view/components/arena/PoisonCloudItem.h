#pragma once

#include "game/view/components/effects/CloudItem.h"

namespace game {

// One cloud of the poison puff: the PoisonCloud art, drifting at −0.5, 0 or 0.5 units per frame on each
// axis while it grows.
class PoisonCloudItem : public CloudItem {
public:
    // The start speed on both axes, and the growth per frame.
    static constexpr double START_SPEED = -1;
    static constexpr double SCALA_SPEED = 0.03;

    PoisonCloudItem();
};

} // namespace game
