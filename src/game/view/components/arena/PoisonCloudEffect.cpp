#include "game/view/components/arena/PoisonCloudEffect.h"

#include "art/ArtClasses.h"

namespace game {

PoisonCloudEffect::PoisonCloudEffect()
    : CloudEffect({.cloudArt = art::PoisonCloud,
                   .motion = {.startXSpeed = START_SPEED,
                              .startYSpeed = START_SPEED,
                              .speedStep = 1,
                              .scalaSpeed = SCALA_SPEED},
                   .amount = AMOUNT,
                   .alphaDecreaseSpeed = ALPHA_DECREASE_SPEED,
                   .scatterOrder = ScatterOrder::AsMade}) {}

} // namespace game
