#pragma once

#include "engine/animation/Tween.h"
#include "engine/animation/TweenClock.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

#include <memory>

namespace game {

// A red arrow that points at something for the first-time player. Its anchor is the middle of the arrow's
// tip, so the caller places it on the point to touch and turns it (0 points right, π/2 down); the arrow
// swings along its own axis between 20 units short of the anchor and the anchor, on the shared tween
// clock. Taking it off the stage, or a pop-up purging the clock, stops the swing for good.
class TutorialArrow : public engine::Sprite {
public:
    static constexpr double START_X = -20;
    static constexpr double MOVE_DISTANCE = 20;
    static constexpr double MOVE_SECONDS = 0.6;

    TutorialArrow();
    ~TutorialArrow() override;

    const std::shared_ptr<engine::Image>& arrowImage() const { return arrowImage_; }
    // +1 while moving towards the tip, −1 while moving back.
    int direction() const { return direction_; }
    // Whether a move of the arrow is still on the tween clock.
    bool isMoving() const;

private:
    void startMove();
    void stopMoving();

    engine::TweenClock& tweens_;
    std::shared_ptr<engine::Image> arrowImage_;
    std::shared_ptr<engine::Tween> moveRightTween_;
    std::shared_ptr<engine::Tween> moveLeftTween_;
    int direction_ = 1;
};

} // namespace game
