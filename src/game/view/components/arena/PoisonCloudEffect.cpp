#include "game/view/components/arena/PoisonCloudEffect.h"

#include "game/view/components/arena/PoisonCloudItem.h"

namespace game {

PoisonCloudEffect::PoisonCloudEffect()
    : CloudEffect({.makeItem = [] { return std::shared_ptr<CloudItem>(std::make_shared<PoisonCloudItem>()); },
                   .amount = AMOUNT,
                   .alphaDecreaseSpeed = ALPHA_DECREASE_SPEED,
                   .scatterOrder = ScatterOrder::AsMade}) {}

} // namespace game
