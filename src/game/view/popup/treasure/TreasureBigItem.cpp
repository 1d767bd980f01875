#include "game/view/popup/treasure/TreasureBigItem.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"

namespace game {

TreasureBigItem::TreasureBigItem(std::int32_t coins, std::int32_t grapes)
    : chest_(ControlledImage::fromArt(art::TreasureBig)),
      coinsRow_(std::make_shared<TreasureRowItem>(art::GoldIcon)),
      grapesRow_(std::make_shared<TreasureRowItem>(art::GrapesIcon)) {
    addChild(chest_);
    const double rowX = (chest_->width() - TreasureRowItem::ROW_WIDTH) / 2;
    coinsRow_->setPosition(rowX, FIRST_ROW_Y);
    grapesRow_->setPosition(rowX, FIRST_ROW_Y + TreasureRowItem::ROW_HEIGHT + ROW_GAP);
    addChild(coinsRow_);
    addChild(grapesRow_);
    updateValues(coins, grapes);
}

TreasureBigItem::~TreasureBigItem() = default;

void TreasureBigItem::updateValues(std::int32_t coins, std::int32_t grapes) {
    coinsRow_->setValue(coins);
    grapesRow_->setValue(grapes);
}

} // namespace game
