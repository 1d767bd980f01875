#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "game/view/popup/treasure/TreasureRowItem.h"

#include <cstdint>
#include <memory>

namespace game {

// The treasure chest of the result pop-up with the coins and the grapes picked up, one row each, on the
// chest's front.
class TreasureBigItem : public engine::Sprite {
public:
    // Top of the coins row in the chest; the grapes row follows right below it.
    static constexpr double FIRST_ROW_Y = 92;
    static constexpr double ROW_GAP = 0;

    TreasureBigItem(std::int32_t coins, std::int32_t grapes);
    ~TreasureBigItem() override;

    void updateValues(std::int32_t coins, std::int32_t grapes);

    const std::shared_ptr<engine::Image>& chest() const { return chest_; }
    const std::shared_ptr<TreasureRowItem>& coinsRow() const { return coinsRow_; }
    const std::shared_ptr<TreasureRowItem>& grapesRow() const { return grapesRow_; }

private:
    std::shared_ptr<engine::Image> chest_;
    std::shared_ptr<TreasureRowItem> coinsRow_;
    std::shared_ptr<TreasureRowItem> grapesRow_;
};

} // namespace game
