#pragma once

#include "engine/display/Geometry.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>

namespace engine {

// One corner of a drawn quad: position in logical units, texture coordinates in 0..1, colour with alpha.
struct Vertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
};

// How a drawn quad meets what is already drawn: laid over it (Normal), or its colour, times its alpha, added
// to it (Add: a glow that brightens what lies under it and never darkens).
enum class BlendMode { Normal, Add };

// Draws the display list. Positions are logical units; the renderer maps them onto its output.
// Corners of a quad come in the order top-left, top-right, bottom-left, bottom-right.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Called once per drawn frame before anything is drawn; clears to the colour (0xRRGGBB).
    virtual void beginFrame(std::uint32_t clearColor) = 0;
    // Draws a quad, textured when texture is set, else in its vertex colours.
    virtual void drawQuad(const Texture* texture, const Vertex (&corners)[4]) = 0;
    // How the quads drawn from now on are blended, until it is set again; every frame begins with Normal.
    virtual void setBlendMode(BlendMode mode) = 0;
    // Limits drawing to a rectangle in logical units until the matching pop; nested clips intersect.
    virtual void pushClipRect(const Rectangle& rect) = 0;
    virtual void popClipRect() = 0;
    // Called once per drawn frame after everything is drawn.
    virtual void endFrame() = 0;
    // Uploads a bitmap; the texture lives as long as the returned pointer.
    virtual std::shared_ptr<Texture> createTexture(const Bitmap& bitmap) = 0;
};

} // namespace engine
