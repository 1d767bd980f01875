#pragma once

#include "game/view/components/effects/CloudItem.h"

namespace game {

// One cloud of the crash and death burst: the DestoyCloud art, drifting up and to the left (−0.5, −1 or
// −1.5 units per frame on each axis) while it grows.
class DestroyCloudItem : public CloudItem {
public:
    static constexpr double START_X_SPEED = -1;
    static constexpr double START_Y_SPEED = -1;
    static constexpr double SCALA_SPEED = 0.05;

    DestroyCloudItem();
};

} // namespace game
