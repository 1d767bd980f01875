#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ArtClass.h"

#include <memory>
#include <string>

namespace game {

// One item of the laboratory's list. Left cell: the item's icon. Right cell: the title, a line of
// description, and the price with the currency icon at the right end. Right of the cells the buy button,
// shown only while the item can be bought. Only that button takes touches; a press on it raises
// "BuyLaborItem" on the row.
class LaborRow : public engine::Sprite {
public:
    static constexpr const char* BUY_LABOR_ITEM = "BuyLaborItem";

    static constexpr double CELL_GAP = 7;
    static constexpr double LEFT_CELL_WIDTH = 130;
    static constexpr double RIGHT_CELL_WIDTH = 268;
    static constexpr double ROW_HEIGHT = 60;
    static constexpr double RIGHT_CELL_X = LEFT_CELL_WIDTH + CELL_GAP;
    static constexpr double BUY_BUTTON_SIZE = 60;
    static constexpr double BUY_BUTTON_X = RIGHT_CELL_X + RIGHT_CELL_WIDTH + CELL_GAP;
    static constexpr double ROW_WIDTH = BUY_BUTTON_X + BUY_BUTTON_SIZE;

    static constexpr double TITLE_X = 5;
    static constexpr double DESCRIPTION_Y = 33;
    static constexpr double CURRENCY_ICON_RIGHT_MARGIN = 8;
    static constexpr double CURRENCY_ICON_Y = 5;
    static constexpr double PRICE_GAP = 5;

    LaborRow(const std::string& title, const std::string& description, const ArtClass& icon,
             const ArtClass& currencyIcon);
    ~LaborRow() override;

    // Shows the price and the buy button exactly when `upgradable`.
    void setValues(const std::string& buyCostText, bool upgradable);

    const std::shared_ptr<engine::Image>& leftColumnBG() const { return leftColumnBG_; }
    const std::shared_ptr<engine::Image>& icon() const { return icon_; }
    const std::shared_ptr<engine::Image>& rightColumnBG() const { return rightColumnBG_; }
    const std::shared_ptr<engine::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<engine::Label>& descriptionLabel() const { return descriptionLabel_; }
    const std::shared_ptr<engine::Image>& currencyIcon() const { return currencyIcon_; }
    const std::shared_ptr<engine::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<engine::Button>& buyButton() const { return buyButton_; }

private:
    void placePriceLabel();
    void placePriceLabelOnNextFrame();

    std::shared_ptr<engine::Image> leftColumnBG_;
    std::shared_ptr<engine::Image> icon_;
    std::shared_ptr<engine::Image> rightColumnBG_;
    std::shared_ptr<engine::Label> titleLabel_;
    std::shared_ptr<engine::Label> descriptionLabel_;
    std::shared_ptr<engine::Image> currencyIcon_;
    std::shared_ptr<engine::Label> priceLabel_;
    std::shared_ptr<engine::Button> buyButton_;
    engine::ListenerId priceFrameListener_ = 0;
};

} // namespace game
