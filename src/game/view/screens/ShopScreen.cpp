#include "game/view/screens/ShopScreen.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/view/theme/CustomTheme.h"

#include <numbers>

namespace game {

ShopScreen::ShopScreen(const Look& look) : look_(look) {}

void ShopScreen::initialize() {
    createChildrean();
}

double ShopScreen::pictureX() const {
    return screenWidth() / 2 - look_.picture.width / 2;
}

double ShopScreen::pictureBottom() const {
    return look_.pictureY + look_.picture.height;
}

double ShopScreen::rowY(std::size_t index) const {
    const double i = static_cast<double>(index);
    return pictureBottom() + i * ShopRow::ROW_HEIGHT + ROW_GAP * (i + 1);
}

void ShopScreen::createChildrean() {
    const double w = screenWidth();
    const double h = screenHeight();

    pictureImage_ = ControlledImage::fromArt(look_.picture);
    pictureImage_->setPosition(pictureX(), look_.pictureY);
    pictureImage_->setTouchable(false);
    addChild(pictureImage_);

    const double titleWidth = look_.titleOnPictureRightHalf ? look_.picture.width / 2 : look_.picture.width;
    titleLabel_ = std::make_shared<engine::Label>(look_.titleText);
    titleLabel_->addStyleName(CustomTheme::CUSTOM_LABEL_CENTER);
    titleLabel_->setBoxWidth(titleWidth);
    // The title's box ends at the picture's right edge.
    titleLabel_->setPosition(pictureX() + (look_.picture.width - titleWidth),
                             pictureBottom() - TITLE_ABOVE_PICTURE_BOTTOM);
    titleLabel_->setTouchable(false);
    addChild(titleLabel_);

    // Placed under the last row when the rows are first filled.
    listFooter_ = ControlledImage::fromArt(art::ListBlackRoundFooter);
    listFooter_->setX(pictureX());
    listFooter_->setTouchable(false);
    addChild(listFooter_);

    const double buttonY = h - NAV_BUTTON_HEIGHT - NAV_BUTTON_BOTTOM_MARGIN;
    homeButton_ = addViewEventButton(art::HomeLeftButtonUp, art::HomeLeftButtonDown, NAV_BUTTON_WIDTH,
                                     NAV_BUTTON_HEIGHT, GO_BACK_TO_MAIN_MENUE);
    homeButton_->setPosition(w / 2 - NAV_BUTTON_WIDTH - NAV_BUTTON_GAP, buttonY);
    otherShopButton_ = addViewEventButton(look_.otherShopButtonUp, look_.otherShopButtonDown,
                                          NAV_BUTTON_WIDTH, NAV_BUTTON_HEIGHT, look_.otherShopViewEvent);
    if (look_.otherShopButtonMirrored) {
        // Mirrored about its left edge, the button stands one button width further right to cover the same
        // place.
        otherShopButton_->setScaleX(-1);
        otherShopButton_->setPosition(w / 2 + NAV_BUTTON_GAP + NAV_BUTTON_WIDTH, buttonY);
    } else {
        otherShopButton_->setPosition(w / 2 + NAV_BUTTON_GAP, buttonY);
    }
}

void ShopScreen::addRow(const std::shared_ptr<ShopRow>& row, std::size_t index) {
    row->setPosition(pictureX(), rowY(index));
    addChild(row);
}

void ShopScreen::placeListFooter(std::size_t rowCount) {
    if (listFooter_->y() == 0) {
        listFooter_->setY(rowY(rowCount));
    }
}

void ShopScreen::showTutorialArrowAboveRow(std::shared_ptr<TutorialArrow>& slot, const ShopRow& row) {
    showTutorialArrowOnce(slot, row.x() + ShopRow::ROW_WIDTH - TUTORIAL_ARROW_ROW_INSET,
                          row.y() - TUTORIAL_ARROW_GAP, std::numbers::pi / 2);
}

} // namespace game
