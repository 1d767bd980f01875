#include "game/view/components/arena/PoisonCloudItem.h"

#include "art/ArtClasses.h"

namespace game {

PoisonCloudItem::PoisonCloudItem()
    : CloudItem(art::PoisonCloud, {.startXSpeed = START_SPEED,
                                   .startYSpeed = START_SPEED,
                                   .speedStep = 1,
                                   .scalaSpeed = SCALA_SPEED}) {}

} // namespace game
