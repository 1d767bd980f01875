#include "game/view/popup/treasure/DigedBarItem.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"

namespace game {

DigedBarItem::DigedBarItem() {
    showIcon(art::DigBarShovelIcon);
}

DigedBarItem::~DigedBarItem() = default;

void DigedBarItem::setItemIcon(const ArtClass& icon) {
    showIcon(icon);
    digged_ = true;
}

void DigedBarItem::showIcon(const ArtClass& icon) {
    if (image_) {
        removeChild(image_);
    }
    image_ = ControlledImage::fromArt(icon);
    iconClass_ = &icon;
    addChild(image_);
}

} // namespace game
