#include "game/view/components/effects/DestroyCloudEffect.h"

#include "art/ArtClasses.h"

namespace game {

DestroyCloudEffect::DestroyCloudEffect()
    : CloudEffect({.cloudArt = art::DestoyCloud,
                   .motion = {.startXSpeed = START_X_SPEED,
                              .startYSpeed = START_Y_SPEED,
                              .speedStep = -1,
                              .scalaSpeed = SCALA_SPEED},
                   .amount = AMOUNT,
                   .alphaDecreaseSpeed = ALPHA_DECREASE_SPEED,
                   .scatterOrder = ScatterOrder::LastToFirstOnTop}) {}

} // namespace game
