/*
 * Lays out a badge once from the sizes of its background and icon, with `reverse` choosing the
 * side for each part; later calls change only the text.
 */
#include "game/view/popup/score/ScoreItem.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"
#include "game/model/DamageTextUtil.h"
#include "game/view/theme/CustomTheme.h"

namespace game {

ScoreItem::ScoreItem(std::shared_ptr<engine::Image> icon, bool reverse)
    : reverse_(reverse), icon_(std::move(icon)) {
    background_ = ControlledImage::fromTexture(
        TextureManager::getInstance().getTexture(art::ScoreItemLabelBG), reverse_ ? -1 : 1);
    const double bgWidth = background_->width();
    const double bgHeight = background_->height();
    // A mirrored picture spreads to the left of its x.
    background_->setX(reverse_ ? bgWidth : 0);
    addChild(background_);

    const double iconWidth = icon_->width();
    // With a background 100 wide and an icon 30 wide, the icon's x is 4, or 100 - 4 - 30 = 66 when
    // reversed.
    icon_->setPosition(reverse_ ? bgWidth - ICON_PADDING - iconWidth : ICON_PADDING,
                       (bgHeight - icon_->height()) / 2);
    addChild(icon_);

    const double labelWidth = bgWidth - iconWidth;
    label_ = std::make_shared<engine::Label>();
    label_->addStyleName(CustomTheme::CUSTOM_LABEL_CENTER);
    label_->setSize(labelWidth, bgHeight);
    // The label's x follows from the icon's, so the icon must be placed first. In the same example
    // the 70 wide label starts at 34, or at -4 when reversed.
    label_->setPosition(reverse_ ? icon_->x() - labelWidth : icon_->x() + iconWidth, LABEL_Y);
    addChild(label_);
}

ScoreItem::~ScoreItem() = default;

void ScoreItem::setValue(std::int32_t value) {
    label_->setText(DamageTextUtil::getFormatedNumberValue(value));
}

} // namespace game
