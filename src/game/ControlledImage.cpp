/*
 * Builds images at half their texture's pixel size, with fromArt() fetching the texture from the
 * registry first.
 */
#include "game/ControlledImage.h"

#include "game/TextureManager.h"

namespace game {

std::shared_ptr<engine::Image> ControlledImage::fromTexture(std::shared_ptr<engine::Texture> texture,
                                                            double scaleX) {
    auto image = std::make_shared<engine::Image>(std::move(texture));
    image->setWidth(image->width() / 2);
    image->setHeight(image->height() / 2);
    // Replaces the horizontal scale left by the halving; −1 gives −0.5, and 1 needs no change.
    if (scaleX != 1) {
        image->setScaleX(scaleX / 2);
    }
    return image;
}

std::shared_ptr<engine::Image> ControlledImage::fromArt(const ArtClass& art, double scaleX) {
    return fromTexture(TextureManager::getInstance().getTexture(art), scaleX);
}

} // namespace game
