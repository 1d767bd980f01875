#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

#include <memory>

namespace game {

// One small green cloud of a poison puff, its top-left corner at the item's origin. It drifts at speeds
// drawn when it is made (-0.5, 0 or 0.5 units per frame on each axis) while it grows.
class PoisonCloudItem : public engine::Sprite {
public:
    static constexpr double SCALA_SPEED = 0.03;
    // A speed is (START_SPEED + a whole step below SPEED_STEPS) / 2.
    static constexpr double START_SPEED = -1;
    static constexpr int SPEED_STEPS = 3;

    // Draws the x speed, then the y speed, from the game's random source.
    PoisonCloudItem();
    ~PoisonCloudItem() override;

    // Grows by SCALA_SPEED and moves by its speeds.
    void moveOneStep();

    double currentScale() const { return currentScale_; }
    double xSpeed() const { return xSpeed_; }
    double ySpeed() const { return ySpeed_; }

private:
    std::shared_ptr<engine::Image> cloudImage_;
    double currentScale_ = 1;
    double xSpeed_;
    double ySpeed_;
};

} // namespace game
