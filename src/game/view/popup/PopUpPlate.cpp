#include "game/view/popup/PopUpPlate.h"

#include "art/ArtClasses.h"
#include "engine/render/Renderer.h"
#include "game/TextureManager.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

// Before the pictures are drawn (a pause while the game loads) the plate is a flat one in its body's colour.
std::shared_ptr<engine::Texture> plateTexture() {
    TextureManager& textures = TextureManager::getInstance();
    return textures.isLoaded(art::PopUpPlateBg) ? textures.getTexture(art::PopUpPlateBg) : nullptr;
}

} // namespace

PopUpPlate::PopUpPlate(double width, double height)
    : texture_(plateTexture()), width_(std::max(width, 2 * CORNER)), height_(std::max(height, 2 * CORNER)) {}

PopUpPlate::~PopUpPlate() = default;

engine::Rectangle PopUpPlate::getBounds(const engine::DisplayObject* targetSpace) const {
    return transformationMatrixTo(targetSpace).transformRect({0, 0, width_, height_});
}

void PopUpPlate::draw(engine::Renderer& renderer, const engine::Matrix& world, double alpha) const {
    const auto shown = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    const auto corner = [&](double x, double y, double u, double v, bool flat) {
        const engine::Point p = world.transform(x, y);
        engine::Vertex vertex{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(u),
                              static_cast<float>(v)};
        if (flat) {
            vertex.r = FLAT_RED;
            vertex.g = FLAT_GREEN;
            vertex.b = FLAT_BLUE;
        }
        vertex.a = shown;
        return vertex;
    };
    if (!texture_) {
        const engine::Vertex corners[4] = {corner(0, 0, 0, 0, true), corner(width_, 0, 0, 0, true),
                                           corner(0, height_, 0, 0, true),
                                           corner(width_, height_, 0, 0, true)};
        renderer.drawQuad(nullptr, corners);
        return;
    }
    // Column and row edges on the plate and on the picture (as shares of its size).
    const std::array<double, 4> xs{0, CORNER, width_ - CORNER, width_};
    const std::array<double, 4> ys{0, CORNER, height_ - CORNER, height_};
    const double cornerU = CORNER / art::PopUpPlateBg.width, cornerV = CORNER / art::PopUpPlateBg.height;
    const std::array<double, 4> us{0, cornerU, 1 - cornerU, 1};
    const std::array<double, 4> vs{0, cornerV, 1 - cornerV, 1};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column) {
            const std::size_t left = column, right = column + 1, top = row, bottom = row + 1;
            const engine::Vertex corners[4] = {corner(xs[left], ys[top], us[left], vs[top], false),
                                               corner(xs[right], ys[top], us[right], vs[top], false),
                                               corner(xs[left], ys[bottom], us[left], vs[bottom], false),
                                               corner(xs[right], ys[bottom], us[right], vs[bottom], false)};
            renderer.drawQuad(texture_.get(), corners);
        }
    }
}

} // namespace game
