#pragma once

#include "engine/display/DisplayObject.h"

#include <array>
#include <cstdint>

namespace engine {

// A rectangle of the given size with a colour (0xRRGGBB) and an alpha at each of its four corners,
// in the order top-left, top-right, bottom-left, bottom-right.
class Quad : public DisplayObject {
public:
    Quad(double width, double height, std::uint32_t color = 0xffffff);

    void setColor(std::uint32_t color);
    std::uint32_t color() const { return colors_[0]; }
    void setVertexColor(int corner, std::uint32_t color);
    std::uint32_t vertexColor(int corner) const;
    void setVertexAlpha(int corner, double alpha);
    double vertexAlpha(int corner) const;
    // The quad's own size, before scaling.
    double quadWidth() const { return width_; }
    double quadHeight() const { return height_; }
    void setQuadSize(double width, double height);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void draw(Renderer& renderer, const Matrix& world, double alpha) const override;

protected:
    // Draws the quad's corners with a texture (none: plain colour) and its texture coordinates.
    void drawCorners(Renderer& renderer, const Matrix& world, double alpha, const class Texture* texture,
                     const std::array<Point, 4>& uv) const;

private:
    double width_;
    double height_;
    std::array<std::uint32_t, 4> colors_;
    std::array<double, 4> alphas_{1, 1, 1, 1};
};

} // namespace engine
