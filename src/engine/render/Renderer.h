#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/Bitmap.h"
#include "engine/render/PictureScaler.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <bit>
#include <cstddef>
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

// A texture whose pixels are still being drawn. The renderer makes it and finishes it on the drawing thread;
// in between, its pixels (transparent black to begin with, in the layout they give) may be written on any one
// other thread, handed over with the usual care (a lock). Let go unfinished, it takes its pixels with it.
class TextureBeingDrawn {
public:
    virtual ~TextureBeingDrawn() = default;
    const PixelRows& pixels() const { return pixels_; }

protected:
    PixelRows pixels_;
};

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
    // A texture of w × h pixels to be drawn on another thread, and the texture it becomes when drawn. Where
    // the renderer cannot hand out a texture's own memory, the pixels are a bitmap of their own that
    // finishTexture uploads (and lets go).
    virtual std::unique_ptr<TextureBeingDrawn> createTextureForDrawing(int w, int h) {
        return std::make_unique<BitmapBeingDrawn>(w, h);
    }
    virtual std::shared_ptr<Texture> finishTexture(std::unique_ptr<TextureBeingDrawn> drawn) {
        return createTexture(static_cast<BitmapBeingDrawn&>(*drawn).bitmap);
    }
    // Textures of about `bytes` in all are about to be made one after the other (the pictures at start-up),
    // until expectedTexturesMade(); a renderer may take their memory from the system ahead meanwhile.
    virtual void expectTextures(std::size_t /*bytes*/) {}
    virtual void expectedTexturesMade() {}

protected:
    // Pixels drawn into a bitmap of R, G, B, A bytes.
    class BitmapBeingDrawn : public TextureBeingDrawn {
    public:
        BitmapBeingDrawn(int w, int h) : bitmap(std::max(0, w), std::max(0, h)) {
            constexpr bool little = std::endian::native == std::endian::little;
            pixels_ = {bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width * 4,
                       little ? PixelLayout{0, 8, 16, 24} : PixelLayout{24, 16, 8, 0}};
        }
        Bitmap bitmap;
    };
};

} // namespace engine
