#include "game/view/components/badge/AmountBadge.h"

#include "game/ControlledImage.h"
#include "game/model/DamageTextUtil.h"
#include "game/view/theme/CustomTheme.h"

#include <stdexcept>

namespace game {

AmountBadge::AmountBadge(const Look& look, std::shared_ptr<engine::Image> icon, bool reverse)
    : reverse_(reverse), icon_(std::move(icon)) {
    if (!icon_) {
        throw std::invalid_argument("AmountBadge: no icon");
    }
    background_ = ControlledImage::fromArt(look.plate, reverse_ ? -1 : 1);
    const double plateWidth = background_->width();
    const double plateHeight = background_->height();
    // A mirrored plate extends to the left of its origin: its origin goes to the right end.
    background_->setPosition(reverse_ ? plateWidth : 0, 0);
    addChild(background_);

    const double iconWidth = icon_->width();
    icon_->setPosition(reverse_ ? plateWidth - look.iconMargin - iconWidth : look.iconMargin,
                       (plateHeight - icon_->height()) / 2);
    addChild(icon_);

    const double labelWidth = plateWidth - iconWidth;
    double labelX = 0;
    if (look.labelPlace == LabelPlace::AtPlateEnd) {
        labelX = reverse_ ? 0 : plateWidth - labelWidth;
    } else {
        labelX = reverse_ ? icon_->x() - labelWidth : icon_->x() + iconWidth;
    }
    label_ = std::make_shared<engine::Label>();
    label_->addStyleName(CustomTheme::CUSTOM_LABEL_CENTER);
    label_->setSize(labelWidth, plateHeight);
    label_->setPosition(labelX, look.labelY);
    label_->setTouchable(false);
    addChild(label_);
}

AmountBadge::~AmountBadge() = default;

void AmountBadge::setValue(std::int32_t value) {
    label_->setText(DamageTextUtil::getFormatedNumberValue(value));
}

} // namespace game
