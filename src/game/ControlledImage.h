#pragma once

#include "engine/display/Image.h"
#include "game/ArtClass.h"

#include <memory>

namespace game {

// Turns a picture's texture into an image at the picture's nominal size.
class ControlledImage {
public:
    // The image shows the texture at half its pixel size (pictures are drawn at twice their size);
    // with scaleX other than 1 its horizontal scale becomes scaleX ÷ 2 (−1 mirrors it at the same size).
    static std::shared_ptr<engine::Image> fromTexture(std::shared_ptr<engine::Texture> texture,
                                                      double scaleX = 1);
    // The same for a picture of the texture registry.
    static std::shared_ptr<engine::Image> fromArt(const ArtClass& art, double scaleX = 1);
};

} // namespace game
