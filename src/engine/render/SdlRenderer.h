#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Viewport.h"

#include <SDL.h>

#include <vector>

namespace engine {

// Draws into an SDL renderer with SDL_RenderGeometry, batching quads that share a texture. The logical
// stage is drawn at the largest scale that fits the renderer's output, centred; the bars left at two sides
// (a window of another shape than the stage) are filled with the border colour.
class SdlRenderer : public Renderer {
public:
    SdlRenderer(SDL_Renderer* renderer, double logicalWidth, double logicalHeight);

    void beginFrame(std::uint32_t clearColor) override;
    void drawQuad(const Texture* texture, const Vertex (&corners)[4]) override;
    void pushClipRect(const Rectangle& rect) override;
    void popClipRect() override;
    void endFrame() override;
    std::shared_ptr<Texture> createTexture(const Bitmap& bitmap) override;

    // The pixels drawn so far in this frame (call before presenting).
    Bitmap readPixels();
    // Where the stage was drawn in the last frame, in output pixels.
    const Viewport& viewport() const { return viewport_; }
    void setBorderColor(std::uint32_t rgb) { borderColor_ = rgb; }
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    // Draw calls sent to SDL in the last frame.
    int batchesLastFrame() const { return batchesLastFrame_; }

    // SDL's software renderer crashes on textured triangles that are large on screen, so there every quad
    // wider or higher than this many pixels is drawn as a grid of smaller quads.
    static constexpr float SOFTWARE_TILE_PIXELS = 128;

private:
    void flush();
    void appendQuad(SDL_Texture* handle, const SDL_Vertex (&v)[4]);
    void applyClip();
    SDL_Rect viewportRect() const;

    SDL_Renderer* renderer_;
    double logicalWidth_;
    double logicalHeight_;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    Viewport viewport_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float offsetX_ = 0;
    float offsetY_ = 0;
    bool letterboxed_ = false;
    std::uint32_t borderColor_ = 0x000000;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> clips_;
    bool tileLargeQuads_ = false;
    const Texture* lastTexture_ = nullptr;
    SDL_Texture* lastHandle_ = nullptr;
    int batches_ = 0;
    int batchesLastFrame_ = 0;
};

} // namespace engine
