#include "game/view/components/header/PotionResourcesTopItem.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/view/theme/CustomTheme.h"

#include <stdexcept>

namespace game {

PotionResourcesTopItem::PotionResourcesTopItem(std::shared_ptr<engine::Image> icon) : icon_(std::move(icon)) {
    if (!icon_) {
        throw std::invalid_argument("PotionResourcesTopItem: no icon");
    }
    background_ = ControlledImage::fromArt(art::PotionBG);
    addChild(background_);
    const double plateWidth = background_->width();
    const double plateHeight = background_->height();

    icon_->setPosition((plateWidth - icon_->width()) / 2, (plateHeight - icon_->height()) / 2 + ICON_DROP);
    addChild(icon_);

    label_ = std::make_shared<engine::Label>();
    label_->addStyleName(CustomTheme::CUSTOM_LABEL_16);
    label_->setSize(plateWidth, TAB_HEIGHT);
    label_->setPosition(0, TAB_TOP);
    label_->setTouchable(false);
    addChild(label_);
}

PotionResourcesTopItem::~PotionResourcesTopItem() = default;

void PotionResourcesTopItem::setTimeLeft(std::string text) {
    label_->setText(std::move(text));
}

} // namespace game
