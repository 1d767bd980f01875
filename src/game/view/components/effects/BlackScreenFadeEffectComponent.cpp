#include "game/view/components/effects/BlackScreenFadeEffectComponent.h"

#include "game/view/events/ScreenChangeBlackFadeEvent.h"

namespace game {

BlackScreenFadeEffectComponent::BlackScreenFadeEffectComponent(double width, double height)
    : blackImage_(std::make_shared<engine::Quad>(width, height, 0x000000)) {
    addChild(blackImage_);
    setVisible(false);
    setAlpha(0);
}

BlackScreenFadeEffectComponent::~BlackScreenFadeEffectComponent() = default;

void BlackScreenFadeEffectComponent::Alpha0To1Animation() {
    setVisible(true);
    setAlpha(0);
    alphaStep_ = 1.0 / 30.0;
    frameHandler_.start();
}

void BlackScreenFadeEffectComponent::Alpha1To0Animation() {
    setAlpha(1);
    alphaStep_ = -1.0 / 30.0;
    frameHandler_.start();
}

void BlackScreenFadeEffectComponent::onEnterFrame() {
    // The alpha is held within 0..1; thirty steps of a thirtieth stop just short of the end, so a fade
    // reaches it on its 31st frame.
    setAlpha(alpha() + alphaStep_);
    if (alphaStep_ < 0 && alpha() <= 0) {
        setAlpha(0);
        setVisible(false);
        frameHandler_.stop();
        ScreenChangeBlackFadeEvent event(0);
        dispatchEvent(event);
    } else if (alphaStep_ > 0 && alpha() >= 1) {
        setAlpha(1);
        frameHandler_.stop();
        ScreenChangeBlackFadeEvent event(1);
        dispatchEvent(event);
    }
}

} // namespace game
