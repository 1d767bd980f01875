#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"
#include "game/view/FrameHandler.h"

#include <memory>

namespace game {

// The black layer over the screens and the header that hides every screen change. A fade moves the alpha
// by a thirtieth per frame and raises ScreenChangeBlackFadeEvent when it has reached its end.
class BlackScreenFadeEffectComponent : public engine::Sprite {
public:
    BlackScreenFadeEffectComponent(double width, double height);
    ~BlackScreenFadeEffectComponent() override;

    // Shows the layer and fades it from clear to black.
    void Alpha0To1Animation();
    // Fades the (visible) layer from black to clear, then hides it.
    void Alpha1To0Animation();

    double alphaStep() const { return alphaStep_; }
    bool isFading() const { return frameHandler_.isRunning(); }

private:
    void onEnterFrame();

    std::shared_ptr<engine::Quad> blackImage_;
    double alphaStep_ = 0;
    FrameHandler frameHandler_{*this, [this] { onEnterFrame(); }};
};

} // namespace game
