#include "game/view/components/arena/ShurikenArenaComponent.h"

#include "game/ControlledImage.h"

namespace game {

ShurikenArenaComponent::ShurikenArenaComponent(const ArtClass& shurikenClass)
    : image_(ControlledImage::fromArt(shurikenClass)) {
    addChild(image_);
    setPivotX(image_->width() / 2);
    setPivotY(image_->height() / 2);
}

ShurikenArenaComponent::~ShurikenArenaComponent() = default;

} // namespace game
