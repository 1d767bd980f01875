#include "game/view/components/effects/DestroyCloudItem.h"

#include "art/ArtClasses.h"

namespace game {

DestroyCloudItem::DestroyCloudItem()
    : CloudItem(art::DestoyCloud, {.startXSpeed = START_X_SPEED,
                                   .startYSpeed = START_Y_SPEED,
                                   .speedStep = -1,
                                   .scalaSpeed = SCALA_SPEED}) {}

} // namespace game
