#pragma once

#include "engine/render/Renderer.h"

#include <array>
#include <vector>

namespace engine {

// A renderer that draws no pixels: it keeps what the last frame drew, for tests and benchmarks.
class RecordingRenderer : public Renderer {
public:
    struct DrawnQuad {
        const Texture* texture;
        std::array<Vertex, 4> corners;
        Rectangle clip; // empty: no clip
        BlendMode blend = BlendMode::Normal;
    };

    void beginFrame(std::uint32_t clearColor) override;
    void drawQuad(const Texture* texture, const Vertex (&corners)[4]) override;
    void setBlendMode(BlendMode mode) override { blend_ = mode; }
    void pushClipRect(const Rectangle& rect) override;
    void popClipRect() override;
    void endFrame() override;
    std::shared_ptr<Texture> createTexture(const Bitmap& bitmap) override;

    // What the current (or last finished) frame drew, in order.
    const std::vector<DrawnQuad>& quads() const { return quads_; }
    int framesDrawn() const { return framesDrawn_; }
    int texturesCreated() const { return texturesCreated_; }
    std::uint32_t clearColor() const { return clearColor_; }

private:
    std::vector<DrawnQuad> quads_;
    std::vector<Rectangle> clips_;
    BlendMode blend_ = BlendMode::Normal;
    int framesDrawn_ = 0;
    int texturesCreated_ = 0;
    std::uint32_t clearColor_ = 0;
};

} // namespace engine
