#include "game/view/components/effects/DestroyCloudEffect.h"

#include "game/view/components/effects/DestroyCloudItem.h"

namespace game {

DestroyCloudEffect::DestroyCloudEffect()
    : CloudEffect(
          {.makeItem = [] { return std::shared_ptr<CloudItem>(std::make_shared<DestroyCloudItem>()); },
           .amount = AMOUNT,
           .alphaDecreaseSpeed = ALPHA_DECREASE_SPEED,
           .scatterOrder = ScatterOrder::LastToFirstOnTop}) {}

} // namespace game
