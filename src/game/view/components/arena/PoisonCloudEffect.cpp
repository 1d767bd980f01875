/*
 * Runs a one-shot puff from its own frame listener. startEffect scatters the clouds and registers
 * the listener, which then moves and fades them each frame and takes off those that have faded
 * out. itemsLeft_ counts the clouds still shown, and at 0 the effect ends itself.
 */
#include "game/view/components/arena/PoisonCloudEffect.h"

#include "game/ApplicationFacade.h"

namespace game {

PoisonCloudEffect::PoisonCloudEffect() {
    for (auto& item : items_) {
        item = std::make_shared<PoisonCloudItem>();
        addChild(item);
    }
}

PoisonCloudEffect::~PoisonCloudEffect() = default;

void PoisonCloudEffect::startEffect() {
    if (started_) {
        return;
    }
    started_ = true;
    engine::RandomSource& random = ApplicationFacade::getInstance().services().random;
    for (const auto& item : items_) {
        const double x = -SCATTER + random.next() * 2 * SCATTER;
        const double y = -SCATTER + random.next() * 2 * SCATTER;
        item->setPosition(x, y);
    }
    frameListener_ =
        addEventListener(engine::DisplayEvents::ENTER_FRAME, [this](engine::Event&) { onEnterFrame(); });
}

void PoisonCloudEffect::onEnterFrame() {
    for (const auto& item : items_) {
        // A faded cloud stays in items_, so its parent tells whether it is still shown; without
        // this test it would be counted down again.
        if (item->parent() != this) {
            continue;
        }
        item->moveOneStep();
        item->setAlpha(item->alpha() - ALPHA_DECREASE_SPEED);
        if (item->alpha() <= 0) {
            removeChild(item.get());
            --itemsLeft_;
        }
    }
    if (itemsLeft_ <= 0) {
        removeEventListener(engine::DisplayEvents::ENTER_FRAME, frameListener_);
        frameListener_ = 0;
        // This comes last because the parent may hold the last reference to the effect.
        removeFromParent();
    }
}

} // namespace game
