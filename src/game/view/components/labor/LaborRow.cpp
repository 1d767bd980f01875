#include "game/view/components/labor/LaborRow.h"

#include "art/ArtClasses.h"
#include "game/view/theme/CustomTheme.h"

namespace game {

LaborRow::LaborRow(const std::string& title, const std::string& description, const ArtClass& icon,
                   const ArtClass& currencyIcon) {
    icon_ = pictureOf(icon);
    icon_->setPosition((LEFT_CELL_WIDTH - icon_->width()) / 2, (ROW_HEIGHT - icon_->height()) / 2);
    addChild(icon_);

    addRightColumnBG();

    titleLabel_ = labelStyled(CustomTheme::FORGE_LABEL, title);
    titleLabel_->setPosition(RIGHT_CELL_X + TITLE_X, 0);
    addChild(titleLabel_);

    descriptionLabel_ = labelStyled(CustomTheme::LABOR_TEXT_LABEL, description);
    descriptionLabel_->setPosition(titleLabel_->x(), DESCRIPTION_Y);
    addChild(descriptionLabel_);

    // The same picture for both states of the buy button.
    addPriceAndButton(currencyIcon, art::BuyButtonLaborUp, art::BuyButtonLaborUp, BUY_LABOR_ITEM);
}

LaborRow::~LaborRow() = default;

void LaborRow::setValues(const std::string& buyCostText, bool upgradable) {
    buyButton()->setVisible(upgradable);
    showPrice(buyCostText);
}

} // namespace game
