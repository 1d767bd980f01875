#include "game/view/components/effects/MagicEffectQuad.h"

#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

MagicEffectQuad::MagicEffectQuad(double width, double height, std::uint32_t color)
    : engine::Quad(width, height, color) {}

void MagicEffectQuad::draw(engine::Renderer& renderer, const engine::Matrix& world, double alpha) const {
    const auto shown =
        static_cast<std::uint8_t>(std::lround(std::clamp(alpha * vertexAlpha(0), 0.0, 1.0) * 255));
    if (shown == 0) {
        return;
    }
    const std::uint32_t c = color();
    const auto r = static_cast<std::uint8_t>((c >> 16) & 0xff),
               g = static_cast<std::uint8_t>((c >> 8) & 0xff), b = static_cast<std::uint8_t>(c & 0xff);
    const double cx = quadWidth() / 2, cy = quadHeight() / 2;
    const double reachX = cx * SPARKLE_REACH, reachY = cy * SPARKLE_REACH;
    // A tall diamond and a wide one; corners in the order top-left, top-right, bottom-left, bottom-right
    // are here its top, right, left and bottom points, which go round it.
    const std::array<std::array<engine::Point, 4>, 2> diamonds{{
        {{{cx, cy - reachY},
          {cx + reachX * SPARKLE_WAIST, cy},
          {cx - reachX * SPARKLE_WAIST, cy},
          {cx, cy + reachY}}},
        {{{cx, cy - reachY * SPARKLE_WAIST},
          {cx + reachX, cy},
          {cx - reachX, cy},
          {cx, cy + reachY * SPARKLE_WAIST}}},
    }};
    for (const auto& diamond : diamonds) {
        engine::Vertex corners[4];
        for (std::size_t i = 0; i < 4; ++i) {
            const engine::Point p = world.transform(diamond[i].x, diamond[i].y);
            corners[i] = {static_cast<float>(p.x), static_cast<float>(p.y), 0, 0, r, g, b, shown};
        }
        renderer.drawQuad(nullptr, corners);
    }
}

} // namespace game
