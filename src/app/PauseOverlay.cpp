/*
 * Builds the picture shown while the game is paused and takes it off the stage again. The whole
 * picture hangs on one layer, so hiding has a single object to remove.
 */
#include "app/PauseOverlay.h"

#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/ui/Label.h"
#include "game/view/theme/CustomTheme.h"

namespace app {

void PauseOverlay::show(engine::Stage& stage) {
    // A layer that lost its parent some other way counts as not shown, so a fresh one replaces it.
    if (isShown()) {
        return;
    }
    const double w = stage.stageWidth(), h = stage.stageHeight();
    layer_ = std::make_shared<engine::Sprite>();
    auto dim = std::make_shared<engine::Quad>(w, h, 0x000000);
    dim->setAlpha(DIM_ALPHA);
    layer_->addChild(dim);

    constexpr double titleScale = 2;
    auto title = std::make_shared<engine::Label>(TITLE);
    title->addStyleName(game::CustomTheme::CUSTOM_LABEL_CENTER);
    // The scale widens the box too: at width 800 the box is 400, drawn at 800.
    title->setBoxWidth(w / titleScale);
    title->setScale(titleScale);
    title->setPosition(0, h * 0.42);
    layer_->addChild(title);

    auto hint = std::make_shared<engine::Label>(HINT);
    hint->addStyleName(game::CustomTheme::CUSTOM_LABEL_CENTER);
    hint->setBoxWidth(w);
    hint->setPosition(0, h * 0.42 + 100);
    layer_->addChild(hint);

    layer_->setTouchable(false);
    stage.addChild(layer_); // the theme styles the labels as they arrive on the stage
}

void PauseOverlay::hide() {
    if (layer_) {
        layer_->removeFromParent();
        layer_.reset();
    }
}

} // namespace app
