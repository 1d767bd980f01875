/*
 * Shows one cloud picture that grows and drifts by a fixed step per call.
 */
#include "game/view/components/arena/PoisonCloudItem.h"

#include "art/ArtClasses.h"
#include "game/ApplicationFacade.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"

namespace game {

namespace {

double drawSpeed() {
    // Steps 0, 1 and 2 give -0.5, 0 and 0.5; the division keeps its fraction because START_SPEED
    // is a double.
    const int step =
        engine::pickIndex(ApplicationFacade::getInstance().services().random, PoisonCloudItem::SPEED_STEPS);
    return (PoisonCloudItem::START_SPEED + step) / 2;
}

} // namespace

// Members are initialised in the order the class declares them, so reordering the two speeds there
// would swap their draws.
PoisonCloudItem::PoisonCloudItem()
    : cloudImage_(ControlledImage::fromTexture(TextureManager::getInstance().getTexture(art::PoisonCloud))),
      xSpeed_(drawSpeed()), ySpeed_(drawSpeed()) {
    addChild(cloudImage_);
}

PoisonCloudItem::~PoisonCloudItem() = default;

void PoisonCloudItem::moveOneStep() {
    currentScale_ += SCALA_SPEED;
    setScale(currentScale_);
    setX(x() + xSpeed_);
    setY(y() + ySpeed_);
}

} // namespace game
