#include "game/view/components/tutorial/TutorialArrow.h"

#include "art/ArtClasses.h"
#include "game/ApplicationFacade.h"
#include "game/ControlledImage.h"

namespace game {

TutorialArrow::TutorialArrow()
    : tweens_(ApplicationFacade::getInstance().services().tweens),
      arrowImage_(ControlledImage::fromArt(art::RedArrow)) {
    addChild(arrowImage_);
    // The pivot is where the middle of the tip lies while the image is at x = 0.
    setPivotX(arrowImage_->width());
    setPivotY(arrowImage_->height() / 2);
    arrowImage_->setX(START_X);
    addEventListener(engine::DisplayEvents::REMOVED_FROM_STAGE, [this](engine::Event&) { stopMoving(); });
    startMove();
}

TutorialArrow::~TutorialArrow() {
    // The tweens aim at the image, which someone else may still hold: they must not call back in here.
    for (const auto& tween : {moveRightTween_, moveLeftTween_}) {
        if (tween) {
            tween->setOnComplete(nullptr);
        }
    }
}

bool TutorialArrow::isMoving() const {
    return tweens_.contains(moveRightTween_) || tweens_.contains(moveLeftTween_);
}

void TutorialArrow::startMove() {
    engine::Image* image = arrowImage_.get();
    const bool right = direction_ == 1;
    auto tween = std::make_shared<engine::Tween>(
        arrowImage_, MOVE_SECONDS, right ? engine::Transitions::easeIn : engine::Transitions::easeOut);
    tween->animate([image] { return image->x(); }, [image](double x) { image->setX(x); },
                   image->x() + (right ? MOVE_DISTANCE : -MOVE_DISTANCE));
    tween->setOnComplete([this] {
        direction_ = -direction_;
        startMove();
    });
    (right ? moveRightTween_ : moveLeftTween_) = tween;
    tweens_.add(std::move(tween));
}

void TutorialArrow::stopMoving() {
    tweens_.remove(moveRightTween_);
    tweens_.remove(moveLeftTween_);
}

} // namespace game
