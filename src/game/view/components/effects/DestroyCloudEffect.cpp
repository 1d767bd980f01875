#include "game/view/components/effects/DestroyCloudEffect.h"

#include "game/ApplicationFacade.h"

namespace game {

DestroyCloudEffect::DestroyCloudEffect() {
    for (auto& item : items_) {
        item = std::make_shared<DestroyCloudItem>();
        addChild(item);
    }
}

DestroyCloudEffect::~DestroyCloudEffect() = default;

void DestroyCloudEffect::startEffect() {
    if (started_) {
        return;
    }
    started_ = true;
    engine::RandomSource& random = ApplicationFacade::getInstance().services().random;
    // From the last cloud to the first, each brought to the top: their stacking ends reversed.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const double x = -SCATTER + random.next() * 2 * SCATTER;
        const double y = -SCATTER + random.next() * 2 * SCATTER;
        (*it)->setPosition(x, y);
        addChild(*it);
    }
    frameListener_ =
        addEventListener(engine::DisplayEvents::ENTER_FRAME, [this](engine::Event&) { onEnterFrame(); });
}

engine::Rectangle DestroyCloudEffect::extentWhileShowing() const {
    // A cloud moves and grows about its top-left corner at steady rates, so what it covers over the frames
    // is spanned by where it starts and where it is after the last of them.
    const double frames = HALF_FADED_FRAMES;
    engine::Rectangle extent;
    for (const auto& item : items_) {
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

void DestroyCloudEffect::onEnterFrame() {
    // items_ runs from the top child down to the bottom one since the stacking was reversed.
    for (const auto& item : items_) {
        if (item->parent() != this) {
            continue;
        }
        item->moveOneFrame();
        item->setAlpha(item->alpha() - ALPHA_DECREASE_SPEED);
        if (item->alpha() <= 0) {
            removeChild(item.get());
            --itemsLeft_;
        }
    }
    if (itemsLeft_ <= 0) {
        removeEventListener(engine::DisplayEvents::ENTER_FRAME, frameListener_);
        frameListener_ = 0;
        removeFromParent();
    }
}

} // namespace game
