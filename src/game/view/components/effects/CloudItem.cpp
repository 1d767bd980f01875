#include "game/view/components/effects/CloudItem.h"

#include "game/ApplicationFacade.h"
#include "game/ControlledImage.h"

namespace game {

namespace {

double drawSpeed(double startSpeed, double speedStep) {
    const int step =
        engine::pickIndex(ApplicationFacade::getInstance().services().random, CloudItem::SPEED_STEPS);
    return (startSpeed + speedStep * step) / 2;
}

} // namespace

CloudItem::CloudItem(const ArtClass& cloudArt, const Motion& motion)
    : cloudImage_(ControlledImage::fromArt(cloudArt)), scalaSpeed_(motion.scalaSpeed),
      xSpeed_(drawSpeed(motion.startXSpeed, motion.speedStep)),
      ySpeed_(drawSpeed(motion.startYSpeed, motion.speedStep)) {
    addChild(cloudImage_);
}

CloudItem::~CloudItem() = default;

void CloudItem::moveOneFrame() {
    currentScale_ += scalaSpeed_;
    setScale(currentScale_);
    setX(x() + xSpeed_);
    setY(y() + ySpeed_);
}

} // namespace game
