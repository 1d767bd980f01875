/*
 * Keeps a rectangle's size with a colour and an alpha per corner, and turns them into four
 * vertices for the renderer. Both plain and textured drawing go through drawCorners, which differ
 * only in the texture and coordinates handed over. The size stays in local units; the world matrix
 * is applied while drawing.
 */
#include "engine/display/Quad.h"

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

Quad::Quad(double width, double height, std::uint32_t color) : width_(width), height_(height) {
    // The colours have no default value in the class, so they must be filled here; the alphas
    // start at 1 there.
    colors_.fill(color);
}

void Quad::setColor(std::uint32_t color) {
    colors_.fill(color);
}

void Quad::setVertexColor(int corner, std::uint32_t color) {
    // An index outside 0 to 3 throws std::out_of_range; a negative one becomes a huge unsigned
    // value and is caught too.
    colors_.at(static_cast<std::size_t>(corner)) = color;
}

std::uint32_t Quad::vertexColor(int corner) const {
    return colors_.at(static_cast<std::size_t>(corner));
}

void Quad::setVertexAlpha(int corner, double alpha) {
    // Values beyond the range are pulled to its nearest end, so 1.5 is stored as 1.
    alphas_.at(static_cast<std::size_t>(corner)) = std::clamp(alpha, 0.0, 1.0);
}

double Quad::vertexAlpha(int corner) const {
    return alphas_.at(static_cast<std::size_t>(corner));
}

void Quad::setQuadSize(double width, double height) {
    width_ = width;
    height_ = height;
}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
    return transformationMatrixTo(targetSpace).transformRect({0, 0, width_, height_});
}

void Quad::draw(Renderer& renderer, const Matrix& world, double alpha) const {
    static const std::array<Point, 4> noUv{Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}};
    drawCorners(renderer, world, alpha, nullptr, noUv);
}

void Quad::drawCorners(Renderer& renderer, const Matrix& world, double alpha, const Texture* texture,
                       const std::array<Point, 4>& uv) const {
    // This order must match that of the colours, alphas and texture coordinates, since one index
    // reads them all.
    const Point corners[4] = {{0, 0}, {width_, 0}, {0, height_}, {width_, height_}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Point p = world.transform(corners[i].x, corners[i].y);
        const std::uint32_t c = colors_[static_cast<std::size_t>(i)];
        v[i].x = static_cast<float>(p.x);
        v[i].y = static_cast<float>(p.y);
        v[i].u = static_cast<float>(uv[static_cast<std::size_t>(i)].x);
        v[i].v = static_cast<float>(uv[static_cast<std::size_t>(i)].y);
        // Each channel is shifted down to the low byte and masked: 0xFF8000 gives 255, 128 and 0.
        v[i].r = static_cast<std::uint8_t>((c >> 16) & 0xff);
        v[i].g = static_cast<std::uint8_t>((c >> 8) & 0xff);
        v[i].b = static_cast<std::uint8_t>(c & 0xff);
        // The inherited alpha multiplies the corner's own, and the clamp keeps the result within a
        // byte: 0.5 · 0.5 = 0.25, times 255 is 63.75, rounded to 64.
        const double a = std::clamp(alpha * alphas_[static_cast<std::size_t>(i)], 0.0, 1.0);
        v[i].a = static_cast<std::uint8_t>(std::lround(a * 255.0));
    }
    renderer.drawQuad(texture, v);
}

} // namespace engine
