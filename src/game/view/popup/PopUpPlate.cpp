#include "game/view/popup/PopUpPlate.h"

#include "art/ArtClasses.h"
#include "engine/render/Renderer.h"
#include "game/TextureManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

PopUpPlate::PopUpPlate(double width, double height)
    : texture_(TextureManager::getInstance().getTexture(art::PopUpPlateBg)),
      width_(std::max(width, 2 * CORNER)), height_(std::max(height, 2 * CORNER)) {}

PopUpPlate::~PopUpPlate() = default;

engine::Rectangle PopUpPlate::getBounds(const engine::DisplayObject* targetSpace) const {
    return transformationMatrixTo(targetSpace).transformRect({0, 0, width_, height_});
}

void PopUpPlate::draw(engine::Renderer& renderer, const engine::Matrix& world, double alpha) const {
    if (!texture_) {
        return;
    }
    // Column and row edges on the plate and on the picture (as shares of its size).
    const std::array<double, 4> xs{0, CORNER, width_ - CORNER, width_};
    const std::array<double, 4> ys{0, CORNER, height_ - CORNER, height_};
    const double cornerU = CORNER / art::PopUpPlateBg.width, cornerV = CORNER / art::PopUpPlateBg.height;
    const std::array<double, 4> us{0, cornerU, 1 - cornerU, 1};
    const std::array<double, 4> vs{0, cornerV, 1 - cornerV, 1};
    const auto shown = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            engine::Vertex corners[4];
            for (std::size_t i = 0; i < 4; ++i) {
                const std::size_t cx = column + (i % 2), cy = row + (i / 2);
                const engine::Point p = world.transform(xs[cx], ys[cy]);
                corners[i] = {static_cast<float>(p.x),
                              static_cast<float>(p.y),
                              static_cast<float>(us[cx]),
                              static_cast<float>(vs[cy]),
                              255,
                              255,
                              255,
                              shown};
            }
            renderer.drawQuad(texture_.get(), corners);
        }
    }
}

} // namespace game
