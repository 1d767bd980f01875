#include "game/view/components/effects/CloudEffect.h"

#include "game/ApplicationFacade.h"

namespace game {

CloudEffect::CloudEffect(const Kind& kind)
    : alphaDecreaseSpeed_(kind.alphaDecreaseSpeed), scatterOrder_(kind.scatterOrder) {
    for (int i = 0; i < kind.amount; ++i) {
        std::shared_ptr<CloudItem> item = kind.makeItem();
        items_.push_back(item);
        addChild(item);
    }
    itemsLeft_ = items_.size();
}

CloudEffect::~CloudEffect() = default;

void CloudEffect::startEffect() {
    if (started_) {
        return;
    }
    started_ = true;
    engine::RandomSource& random = ApplicationFacade::getInstance().services().random;
    const auto scatter = [&](const std::shared_ptr<CloudItem>& item) {
        const double x = -SCATTER + random.next() * 2 * SCATTER;
        const double y = -SCATTER + random.next() * 2 * SCATTER;
        item->setPosition(x, y);
    };
    if (scatterOrder_ == ScatterOrder::LastToFirstOnTop) {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            scatter(*it);
            addChild(*it);
        }
    } else {
        for (const auto& item : items_) {
            scatter(item);
        }
    }
    frameHandler_.start();
}

void CloudEffect::onEnterFrame() {
    for (const auto& item : items_) {
        if (item->parent() != this) {
            continue;
        }
        item->moveOneFrame();
        item->setAlpha(item->alpha() - alphaDecreaseSpeed_);
        if (item->alpha() <= 0) {
            removeChild(item.get());
            --itemsLeft_;
        }
    }
    if (itemsLeft_ == 0) {
        frameHandler_.stop();
        removeFromParent();
    }
}

} // namespace game
