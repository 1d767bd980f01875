#pragma once

#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ArtClass.h"
#include "game/view/components/shop/ShopRow.h"

#include <memory>
#include <string>

namespace game {

// One item of the laboratory's list. Left cell: the item's icon. Right cell: the title, a line of
// description, and the price with the currency icon at the right end. Right of the cells the buy button,
// shown only while the item can be bought. Only that button takes touches; a press on it raises
// "BuyLaborItem" on the row.
class LaborRow : public ShopRow {
public:
    static constexpr const char* BUY_LABOR_ITEM = "BuyLaborItem";

    static constexpr double TITLE_X = 5;
    static constexpr double DESCRIPTION_Y = 33;

    LaborRow(const std::string& title, const std::string& description, const ArtClass& icon,
             const ArtClass& currencyIcon);
    ~LaborRow() override;

    // Shows the price and the buy button exactly when `upgradable`.
    void setValues(const std::string& buyCostText, bool upgradable);

    const std::shared_ptr<engine::Image>& icon() const { return icon_; }
    const std::shared_ptr<engine::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<engine::Label>& descriptionLabel() const { return descriptionLabel_; }

private:
    std::shared_ptr<engine::Image> icon_;
    std::shared_ptr<engine::Label> titleLabel_;
    std::shared_ptr<engine::Label> descriptionLabel_;
};

} // namespace game
