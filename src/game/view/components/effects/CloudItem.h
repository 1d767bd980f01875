#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "game/ArtClass.h"

#include <memory>

namespace game {

// One small cloud of a cloud effect, its top-left corner at the item's origin. It drifts at speeds drawn
// when it is made while it grows.
class CloudItem : public engine::Sprite {
public:
    // How a kind of cloud moves. Each speed is (its start speed + speedStep × k) / 2 for a whole k below
    // SPEED_STEPS: speedStep −1 gives speeds from the start speed's half down, +1 from it up.
    struct Motion {
        double startXSpeed;
        double startYSpeed;
        double speedStep;
        // How much the scale grows each frame.
        double scalaSpeed;
    };
    static constexpr int SPEED_STEPS = 3;

    // Draws the x speed, then the y speed, from the game's random source.
    CloudItem(const ArtClass& cloudArt, const Motion& motion);
    ~CloudItem() override;

    // Grows by the motion's scala speed and moves by its speeds.
    void moveOneFrame();

    double currentScale() const { return currentScale_; }
    double xSpeed() const { return xSpeed_; }
    double ySpeed() const { return ySpeed_; }

private:
    std::shared_ptr<engine::Image> cloudImage_;
    double scalaSpeed_;
    double currentScale_ = 1;
    double xSpeed_;
    double ySpeed_;
};

} // namespace game
