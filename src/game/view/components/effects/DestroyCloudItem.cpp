/*
 * Shows a cloud picture whose drift is fixed at construction, while its owner drives it by calling
 * moveOneFrame once per frame.
 */
#include "game/view/components/effects/DestroyCloudItem.h"

#include "art/ArtClasses.h"
#include "game/ApplicationFacade.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"

namespace game {

namespace {

double drawSpeed(double startSpeed) {
    const int step =
        engine::pickIndex(ApplicationFacade::getInstance().services().random, DestroyCloudItem::SPEED_STEPS);
    // Steps 0, 1 and 2 turn a start speed of -1 into -0.5, -1 and -1.5.
    return (startSpeed - step) / 2;
}

} // namespace

DestroyCloudItem::DestroyCloudItem()
    : cloudImage_(ControlledImage::fromTexture(TextureManager::getInstance().getTexture(art::DestoyCloud))),
      xSpeed_(drawSpeed(START_X_SPEED)), ySpeed_(drawSpeed(START_Y_SPEED)) {
    addChild(cloudImage_);
}

DestroyCloudItem::~DestroyCloudItem() = default;

void DestroyCloudItem::moveOneFrame() {
    // Grows linearly from 1, so 20 calls double the size.
    currentScale_ += SCALA_SPEED;
    setX(x() + xSpeed_);
    setY(y() + ySpeed_);
    setScale(currentScale_);
}

} // namespace game
