#pragma once

#include "engine/render/PartialRedraw.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScaledTextureCache.h"
#include "engine/render/SdlQuadPainter.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/SdlTextureMaker.h"
#include "engine/render/Viewport.h"

#include <SDL.h>

#include <memory>

namespace engine {

// Draws into an SDL renderer. The logical stage is drawn at the largest scale that fits the renderer's
// output, centred; the bars left at two sides (a window of another shape than the stage) are filled with
// the border colour. Each quad is drawn the way its shape on the screen allows (SdlQuadPainter).
//
// On SDL's software renderer a frame is drawn again only where it differs from the last one, when the output
// keeps its pixels from frame to frame (PartialRedraw): what the frame draws is gathered until it ends, and
// then drawn where it changed. Pictures are copied and laid onto the frame's pixels by the program itself
// wherever that gives the same bytes as SDL's own loops (OwnCopies).
class SdlRenderer : public Renderer {
public:
    // `output`: the surface a software renderer made with SDL_CreateSoftwareRenderer draws into, for the
    // program's own copies onto it (a window's software renderer finds the window's surface itself).
    SdlRenderer(SDL_Renderer* renderer, double logicalWidth, double logicalHeight,
                SDL_Surface* output = nullptr);
    ~SdlRenderer() override;
    // Its parts know each other (the painter draws where the redraw says): neither copied nor moved.
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(std::uint32_t clearColor) override;
    void drawQuad(const Texture* texture, const Vertex (&corners)[4]) override;
    void setBlendMode(BlendMode mode) override;
    void pushClipRect(const Rectangle& rect) override;
    void popClipRect() override;
    void endFrame() override;
    std::shared_ptr<Texture> createTexture(const Bitmap& bitmap) override;
    // On the software renderer the pixels handed out are the texture's own (locked until finished); a GPU
    // takes them from a bitmap when the texture is finished.
    std::unique_ptr<TextureBeingDrawn> createTextureForDrawing(int w, int h) override;
    std::shared_ptr<Texture> finishTexture(std::unique_ptr<TextureBeingDrawn> drawn) override;
    // On the software renderer, the textures' memory is brought in ahead by threads of its own
    // (TextureMemory), so that clearing a new texture costs the drawing thread no page faults. The end of
    // the textures also ends a preparation the display began before this renderer existed.
    void expectTextures(std::size_t bytes) override;
    void expectedTexturesMade() override;

    // The pixels drawn so far in this frame (call before presenting).
    Bitmap readPixels();
    // Where the stage was drawn in the last frame, in output pixels.
    const Viewport& viewport() const { return viewport_; }
    void setBorderColor(std::uint32_t rgb) { painter_.setBorderColor(rgb); }
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    // What the last frame sent to SDL, by way of drawing.
    using DrawCounts = SdlQuadPainter::DrawCounts;
    const DrawCounts& countsLastFrame() const { return countsLastFrame_; }
    // Whether the software renderer draws a frame again only where it changed (on by default where the
    // output keeps its pixels); off, every frame is drawn whole.
    void setRedrawOnlyChanges(bool on) { redraw_.setOn(on); }
    bool redrawsOnlyChanges() const { return redraw_.on(); }
    // Whether pictures are copied onto the frame by the program where that gives SDL's bytes (on by
    // default); off, SDL copies them all.
    void setOwnCopies(bool on) { painter_.ownCopies().setOn(on); }
    bool ownCopies() const { return painter_.ownCopies().on(); }
    // Draw calls sent to SDL in the last frame.
    int batchesLastFrame() const { return countsLastFrame_.calls(); }
    // The pictures kept scaled to their size on the screen (software renderer); none on a GPU.
    const ScaledTextureCache* scaledTextures() const { return painter_.scaledTextures(); }

private:
    const SdlTexture* textureOf(const Texture* texture);
    // Draws what the frame gathered, where it changed.
    void drawGathered();

    SDL_Renderer* renderer_;
    double logicalWidth_;
    double logicalHeight_;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    Viewport viewport_;
    bool software_ = false;
    bool preparingTextureMemory_ = false;
    SDL_Surface* givenOutput_;
    SdlTextureMaker textures_;
    PartialRedraw redraw_;
    SdlQuadPainter painter_;
    const Texture* lastTexture_ = nullptr;
    const SdlTexture* lastSdlTexture_ = nullptr;
    DrawCounts countsLastFrame_;
};

} // namespace engine
