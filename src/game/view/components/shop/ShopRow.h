#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ArtClass.h"

#include <memory>
#include <string>

namespace game {

// A row of a shop's list, the forge's stats and the laboratory's items alike: a left and a right cell on
// their backgrounds, 7 apart; at the right cell's right end the price beside its currency icon; right of the
// cells the buy button. Only that button takes touches; a press on it raises the row's press event on the
// row. Each kind of row fills the two cells itself, between the steps below, so that everything is drawn
// in the order it is added: the left cell's background (made here), the left cell's parts,
// addRightColumnBG(), the right cell's parts, addPriceAndButton().
class ShopRow : public engine::Sprite {
public:
    static constexpr double CELL_GAP = 7;
    static constexpr double LEFT_CELL_WIDTH = 130;
    static constexpr double RIGHT_CELL_WIDTH = 268;
    static constexpr double ROW_HEIGHT = 60;
    static constexpr double RIGHT_CELL_X = LEFT_CELL_WIDTH + CELL_GAP;
    static constexpr double BUTTON_SIZE = 60;
    static constexpr double BUTTON_X = RIGHT_CELL_X + RIGHT_CELL_WIDTH + CELL_GAP;
    static constexpr double ROW_WIDTH = BUTTON_X + BUTTON_SIZE;

    static constexpr double CURRENCY_ICON_RIGHT_MARGIN = 8;
    static constexpr double CURRENCY_ICON_Y = 5;
    // How far the price's right edge stays left of the currency icon.
    static constexpr double PRICE_GAP = 5;

    ~ShopRow() override;

    const std::shared_ptr<engine::Image>& leftColumnBG() const { return leftColumnBG_; }
    const std::shared_ptr<engine::Image>& rightColumnBG() const { return rightColumnBG_; }
    const std::shared_ptr<engine::Image>& currencyIcon() const { return currencyIcon_; }
    const std::shared_ptr<engine::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<engine::Button>& buyButton() const { return buyButton_; }

protected:
    // Adds the left cell's background.
    ShopRow();

    // Adds the right cell's background, after the left cell's parts.
    void addRightColumnBG();
    // Adds the currency icon, the price left of it and the button (of `buttonUp` and `buttonDown` art),
    // whose press raises `pressEvent` on the row; after the right cell's parts.
    void addPriceAndButton(const ArtClass& currencyIcon, const ArtClass& buttonUp, const ArtClass& buttonDown,
                           const char* pressEvent);
    // Shows the price's text, its right edge PRICE_GAP left of the currency icon.
    void showPrice(const std::string& text);

    // A picture of the row at its art size that lets touches through.
    static std::shared_ptr<engine::Image> pictureOf(const ArtClass& art);
    // A label of the row in the theme's style that lets touches through.
    static std::shared_ptr<engine::Label> labelStyled(const char* styleName, std::string text = {});

private:
    void placePriceLabel();
    void placePriceLabelOnNextFrame();

    std::shared_ptr<engine::Image> leftColumnBG_;
    std::shared_ptr<engine::Image> rightColumnBG_;
    std::shared_ptr<engine::Image> currencyIcon_;
    std::shared_ptr<engine::Label> priceLabel_;
    std::shared_ptr<engine::Button> buyButton_;
    engine::ListenerId priceFrameListener_ = 0;
};

} // namespace game
