#include "game/view/components/header/ResourcesItem.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"
#include "game/model/DamageTextUtil.h"
#include "game/view/theme/CustomTheme.h"

#include <stdexcept>

namespace game {

ResourcesItem::ResourcesItem(std::shared_ptr<engine::Image> icon, bool reverse)
    : reverse_(reverse), icon_(std::move(icon)) {
    if (!icon_) {
        throw std::invalid_argument("ResourcesItem: no icon");
    }
    background_ = ControlledImage::fromTexture(
        TextureManager::getInstance().getTexture(art::ResourcesLabelBG), reverse_ ? -1 : 1);
    const double plateWidth = background_->width();
    const double plateHeight = background_->height();
    // A mirrored plate extends to the left of its origin: its origin goes to the right end.
    background_->setPosition(reverse_ ? plateWidth : 0, 0);
    addChild(background_);

    const double iconY = (plateHeight - icon_->height()) / 2;
    icon_->setPosition(reverse_ ? plateWidth - ICON_MARGIN - icon_->width() : ICON_MARGIN, iconY);
    addChild(icon_);

    // The amount takes the plate's width less the icon's, on the side away from the icon.
    const double labelWidth = plateWidth - icon_->width();
    label_ = std::make_shared<engine::Label>();
    label_->addStyleName(CustomTheme::CUSTOM_LABEL_CENTER);
    label_->setSize(labelWidth, plateHeight);
    label_->setPosition(reverse_ ? 0 : plateWidth - labelWidth, LABEL_Y);
    label_->setTouchable(false);
    addChild(label_);
}

ResourcesItem::~ResourcesItem() = default;

void ResourcesItem::setValue(std::int32_t value) {
    label_->setText(DamageTextUtil::getFormatedNumberValue(value));
}

} // namespace game
