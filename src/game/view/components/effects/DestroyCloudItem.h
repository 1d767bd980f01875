#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

#include <memory>

namespace game {

// One small cloud of a cloud burst, its top-left corner at the item's origin. It drifts up and to the left
// at speeds drawn when it is made (−0.5, −1 or −1.5 units per frame on each axis) while it grows.
class DestroyCloudItem : public engine::Sprite {
public:
    static constexpr double START_X_SPEED = -1;
    static constexpr double START_Y_SPEED = -1;
    static constexpr double SCALA_SPEED = 0.05;
    // How many speed steps a particle can be given.
    static constexpr int SPEED_STEPS = 3;

    // Draws the x speed, then the y speed, from the game's random source.
    DestroyCloudItem();
    ~DestroyCloudItem() override;

    // Grows by SCALA_SPEED and moves by its speeds.
    void moveOneFrame();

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
