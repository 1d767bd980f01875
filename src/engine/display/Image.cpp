/*
 * Draws a texture on a quad that takes its size from that texture, refusing a null one both at
 * construction and on a later change.
 */
#include "engine/display/Image.h"

#include <stdexcept>

namespace engine {

namespace {
double widthOf(const std::shared_ptr<Texture>& t) {
    if (!t) {
        throw std::invalid_argument("Image: no texture");
    }
    return t->width();
}
double heightOf(const std::shared_ptr<Texture>& t) {
    if (!t) {
        throw std::invalid_argument("Image: no texture");
    }
    return t->height();
}
} // namespace

// The base is built first, so the size is read, and null rejected, before the pointer is moved
// into the member.
Image::Image(std::shared_ptr<Texture> texture)
    : Quad(widthOf(texture), heightOf(texture)), texture_(std::move(texture)) {}

void Image::setTexture(std::shared_ptr<Texture> texture) {
    // Must precede the move; a null texture throws here with the old size and texture intact.
    setQuadSize(widthOf(texture), heightOf(texture));
    texture_ = std::move(texture);
}

void Image::draw(Renderer& renderer, const Matrix& world, double alpha) const {
    static const std::array<Point, 4> fullUv{Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}};
    drawCorners(renderer, world, alpha, texture_.get(), fullUv);
}

} // namespace engine
