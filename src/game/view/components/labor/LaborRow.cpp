#include "game/view/components/labor/LaborRow.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"
#include "game/view/ButtonFactory.h"
#include "game/view/theme/CustomTheme.h"

namespace game {

namespace {

std::shared_ptr<engine::Image> pictureOf(const ArtClass& art) {
    auto image = ControlledImage::fromTexture(TextureManager::getInstance().getTexture(art));
    image->setTouchable(false);
    return image;
}

std::shared_ptr<engine::Label> labelStyled(const char* styleName, std::string text = {}) {
    auto label = std::make_shared<engine::Label>(std::move(text));
    label->addStyleName(styleName);
    label->setTouchable(false);
    return label;
}

} // namespace

LaborRow::LaborRow(const std::string& title, const std::string& description, const ArtClass& icon,
                   const ArtClass& currencyIcon) {
    leftColumnBG_ = pictureOf(art::LeftColumnRowBG);
    addChild(leftColumnBG_);

    icon_ = pictureOf(icon);
    icon_->setPosition((LEFT_CELL_WIDTH - icon_->width()) / 2, (ROW_HEIGHT - icon_->height()) / 2);
    addChild(icon_);

    rightColumnBG_ = pictureOf(art::RightColumnRowBG);
    rightColumnBG_->setX(RIGHT_CELL_X);
    addChild(rightColumnBG_);

    titleLabel_ = labelStyled(CustomTheme::FORGE_LABEL, title);
    titleLabel_->setPosition(RIGHT_CELL_X + TITLE_X, 0);
    addChild(titleLabel_);

    descriptionLabel_ = labelStyled(CustomTheme::LABOR_TEXT_LABEL, description);
    descriptionLabel_->setPosition(titleLabel_->x(), DESCRIPTION_Y);
    addChild(descriptionLabel_);

    currencyIcon_ = pictureOf(currencyIcon);
    currencyIcon_->setPosition(RIGHT_CELL_X + RIGHT_CELL_WIDTH - currencyIcon_->width() -
                                   CURRENCY_ICON_RIGHT_MARGIN,
                               CURRENCY_ICON_Y);
    addChild(currencyIcon_);

    priceLabel_ = labelStyled(CustomTheme::CUSTOM_LABEL_CENTER);
    addChild(priceLabel_);
    placePriceLabel();

    // The same picture for both states.
    buyButton_ = ButtonFactory::addTo(
        *this,
        ButtonFactory::make(art::BuyButtonLaborUp, &art::BuyButtonLaborUp, BUY_BUTTON_SIZE, BUY_BUTTON_SIZE),
        BUY_BUTTON_X, 0, [this] { dispatchEventWith(BUY_LABOR_ITEM); });
}

LaborRow::~LaborRow() = default;

void LaborRow::setValues(const std::string& buyCostText, bool upgradable) {
    buyButton_->setVisible(upgradable);
    priceLabel_->setText(buyCostText);
    placePriceLabel();
    placePriceLabelOnNextFrame();
}

void LaborRow::placePriceLabel() {
    priceLabel_->setPosition(currencyIcon_->x() - PRICE_GAP - priceLabel_->width(), 0);
}

// A label measures its text only once the theme has styled it on the stage, so the price is placed once
// more on the next frame.
void LaborRow::placePriceLabelOnNextFrame() {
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
