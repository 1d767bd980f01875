#include "app/PauseOverlay.h"

#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "game/view/theme/CustomTheme.h"

#include <cmath>

namespace app {

void PauseOverlay::show(engine::Stage& stage) {
    if (isShown()) {
        return;
    }
    const double w = stage.stageWidth(), h = stage.stageHeight();
    layer_ = std::make_shared<engine::Sprite>();
    auto dim = std::make_shared<engine::Quad>(w, h, 0x000000);
    dim->setAlpha(DIM_ALPHA);
    layer_->addChild(dim);

    auto notice = std::make_shared<engine::Sprite>();
    notice->setPosition(std::trunc((w - PLATE_WIDTH) / 2), std::trunc(h * PLATE_TOP_SHARE));
    plate_ = std::make_shared<game::PopUpPlate>(PLATE_WIDTH, PLATE_HEIGHT);
    notice->addChild(plate_);

    title_ = std::make_shared<engine::Label>(TITLE);
    title_->addStyleName(game::CustomTheme::CUSTOM_LABEL_CENTER);
    title_->setBoxWidth(PLATE_WIDTH / TITLE_SCALE);
    title_->setScale(TITLE_SCALE);
    title_->setY(TITLE_Y);
    notice->addChild(title_);

    keys_ = std::make_shared<engine::Label>(KEYS);
    keys_->addStyleName(game::CustomTheme::CUSTOM_LABEL_CENTER);
    keys_->setBoxWidth(PLATE_WIDTH / KEYS_SCALE);
    keys_->setScale(KEYS_SCALE);
    keys_->setY(KEYS_Y);
    notice->addChild(keys_);
    layer_->addChild(notice);

    layer_->setTouchable(false);
    stage.addChild(layer_); // the theme styles the labels as they arrive on the stage
}

void PauseOverlay::hide() {
    if (layer_) {
        layer_->removeFromParent();
        layer_.reset();
        plate_.reset();
        title_.reset();
        keys_.reset();
    }
}

} // namespace app
