/*
 * Builds a star from the given art class and moves the pivot to half the picture's size; the
 * rotation speed is only stored here, and the owner applies it.
 */
#include "game/view/components/arena/ShurikenArenaComponent.h"

#include "game/ControlledImage.h"
#include "game/TextureManager.h"

namespace game {

ShurikenArenaComponent::ShurikenArenaComponent(const ArtClass& shurikenClass)
    : image_(ControlledImage::fromTexture(TextureManager::getInstance().getTexture(shurikenClass))) {
    addChild(image_);
    setPivotX(image_->width() / 2);
    setPivotY(image_->height() / 2);
}

ShurikenArenaComponent::~ShurikenArenaComponent() = default;

} // namespace game
