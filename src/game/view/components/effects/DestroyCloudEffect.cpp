#include "game/view/components/effects/DestroyCloudEffect.h"

#include "game/view/components/effects/DestroyCloudItem.h"

#include <memory>

namespace game {

DestroyCloudEffect::DestroyCloudEffect()
    : CloudEffect(
          {.makeItem = [] { return std::shared_ptr<CloudItem>(std::make_shared<DestroyCloudItem>()); },
           .amount = AMOUNT,
           .alphaDecreaseSpeed = ALPHA_DECREASE_SPEED,
           .scatterOrder = ScatterOrder::LastToFirstOnTop}) {}

engine::Rectangle DestroyCloudEffect::extentWhileShowing() const {
    // A cloud moves and grows about its top-left corner at steady rates, so what it covers over the frames
    // is spanned by where it starts and where it is after the last of them.
    const double frames = HALF_FADED_FRAMES;
    engine::Rectangle extent;
    for (const auto& item : items()) {
        if (item->parent() != this) {
            continue;
        }
        const engine::Rectangle now = item->getBounds(this);
        const double grown =
            (item->currentScale() + frames * DestroyCloudItem::SCALA_SPEED) / item->currentScale();
        const engine::Rectangle later{item->x() + (now.x - item->x()) * grown + frames * item->xSpeed(),
                                      item->y() + (now.y - item->y()) * grown + frames * item->ySpeed(),
                                      now.width * grown, now.height * grown};
        extent = extent.united(now).united(later);
    }
    return extent;
}

} // namespace game
