#include "game/view/components/shop/ShopRow.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/view/ButtonFactory.h"
#include "game/view/theme/CustomTheme.h"

namespace game {

ShopRow::ShopRow() {
    leftColumnBG_ = pictureOf(art::LeftColumnRowBG);
    addChild(leftColumnBG_);
}

ShopRow::~ShopRow() = default;

std::shared_ptr<engine::Image> ShopRow::pictureOf(const ArtClass& art) {
    auto image = ControlledImage::fromArt(art);
    image->setTouchable(false);
    return image;
}

std::shared_ptr<engine::Label> ShopRow::labelStyled(const char* styleName, std::string text) {
    auto label = std::make_shared<engine::Label>(std::move(text));
    label->addStyleName(styleName);
    label->setTouchable(false);
    return label;
}

void ShopRow::addRightColumnBG() {
    rightColumnBG_ = pictureOf(art::RightColumnRowBG);
    rightColumnBG_->setX(RIGHT_CELL_X);
    addChild(rightColumnBG_);
}

void ShopRow::addPriceAndButton(const ArtClass& currencyIcon, const ArtClass& buttonUp,
                                const ArtClass& buttonDown, const char* pressEvent) {
    currencyIcon_ = pictureOf(currencyIcon);
    currencyIcon_->setPosition(RIGHT_CELL_X + RIGHT_CELL_WIDTH - currencyIcon_->width() -
                                   CURRENCY_ICON_RIGHT_MARGIN,
                               CURRENCY_ICON_Y);
    addChild(currencyIcon_);

    priceLabel_ = labelStyled(CustomTheme::CUSTOM_LABEL_CENTER);
    addChild(priceLabel_);
    placePriceLabel();

    buyButton_ =
        ButtonFactory::addTo(*this, ButtonFactory::make(buttonUp, &buttonDown, BUTTON_SIZE, BUTTON_SIZE),
                             BUTTON_X, 0, [this, pressEvent] { dispatchEventWith(pressEvent); });
}

void ShopRow::showPrice(const std::string& text) {
    priceLabel_->setText(text);
    placePriceLabel();
    placePriceLabelOnNextFrame();
}

void ShopRow::placePriceLabel() {
    priceLabel_->setPosition(currencyIcon_->x() - PRICE_GAP - priceLabel_->width(), 0);
}

// A label measures its text only once the theme has styled it on the stage, so the price is placed once
// more on the next frame.
void ShopRow::placePriceLabelOnNextFrame() {
    if (priceFrameListener_ != 0) {
        return;
    }
    priceFrameListener_ = addEventListener(engine::DisplayEvents::ENTER_FRAME, [this](engine::Event&) {
        removeEventListener(engine::DisplayEvents::ENTER_FRAME, priceFrameListener_);
        priceFrameListener_ = 0;
        placePriceLabel();
    });
}

} // namespace game
