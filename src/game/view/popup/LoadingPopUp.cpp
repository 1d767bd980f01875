#include "game/view/popup/LoadingPopUp.h"

#include "art/ArtClasses.h"
#include "engine/core/Saturating.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"
#include "game/view/theme/CustomTheme.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {
// The loading picture is drawn at twice its size and shown at half, like every other picture, so it stays
// sharp on large screens.
engine::Point loadingPictureSize() {
    return {art::LoadingBGImage.width * 2, art::LoadingBGImage.height * 2};
}
} // namespace

void LoadingPopUp::drawPictureAhead() {
    TextureManager::getInstance().drawAhead(art::LoadingBGImage, loadingPictureSize());
}

bool LoadingPopUp::isPictureReady() {
    return TextureManager::getInstance().isDrawnAheadReady(art::LoadingBGImage, loadingPictureSize());
}

LoadingPopUp::LoadingPopUp() {
    // The texture registry has drawn nothing yet: the pop-up's picture is the one drawn ahead.
    const ArtClass& art = art::LoadingBGImage;
    picture_ =
        ControlledImage::fromTexture(TextureManager::getInstance().takeDrawnAhead(art, loadingPictureSize()));
    picture_->setWidth(art.width);
    picture_->setHeight(art.height);
    addChild(picture_);

    bar_ = std::make_shared<engine::Quad>(BAR_WIDTH, BAR_HEIGHT);
    bar_->setVertexColor(0, 0x769127);
    bar_->setVertexColor(1, 0x769127);
    bar_->setVertexColor(2, 0x485818);
    bar_->setVertexColor(3, 0x485818);
    bar_->setPosition(picture_->x() + picture_->width() / 2 - BAR_WIDTH / 2,
                      picture_->y() + picture_->height());
    bar_->setScaleX(1 / BAR_WIDTH); // one unit wide until the first picture is drawn
    addChild(bar_);

    percentLabel_ = std::make_shared<engine::Label>();
    percentLabel_->addStyleName(CustomTheme::CUSTOM_LABEL_CENTER);
    percentLabel_->setSize(300, 30);
    percentLabel_->setPosition(picture_->x() + picture_->width() / 2 - 150,
                               picture_->y() + picture_->height() + 10);
    addChild(percentLabel_);
}

void LoadingPopUp::updateProgress(double progress) {
    const int n = std::clamp(engine::toInt32(100 - progress * 100), 0, 100);
    percentLabel_->setText(std::to_string(n) + "%");
    bar_->setScaleX(n / 100.0); // the bar is BAR_WIDTH × n ÷ 100 wide
}

} // namespace game
