#include "game/view/popup/treasure/TreasureRowItem.h"

#include "game/ControlledImage.h"
#include "game/view/theme/CustomTheme.h"

#include <string>

namespace game {

TreasureRowItem::TreasureRowItem(const ArtClass& icon) : icon_(ControlledImage::fromArt(icon)) {
    icon_->setPosition(0, (ROW_HEIGHT - icon_->height()) / 2);
    addChild(icon_);
    const double labelX = icon_->width() + LABEL_GAP;
    label_ = std::make_shared<engine::Label>();
    label_->addStyleName(CustomTheme::CUSTOM_LABEL_CENTER);
    label_->setSize(ROW_WIDTH - labelX, ROW_HEIGHT);
    label_->setPosition(labelX, LABEL_Y);
    addChild(label_);
}

TreasureRowItem::~TreasureRowItem() = default;

void TreasureRowItem::setValue(std::int32_t amount) {
    label_->setText(AMOUNT_PREFIX + std::to_string(amount));
}

} // namespace game
