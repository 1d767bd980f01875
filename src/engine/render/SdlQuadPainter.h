#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/FlatShapeBatch.h"
#include "engine/render/OwnCopies.h"
#include "engine/render/PartialRedraw.h"
#include "engine/render/QuadShape.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScaledTextureCache.h"
#include "engine/render/ScratchPicture.h"
#include "engine/render/SdlTexture.h"
#include "engine/render/TriangleBatch.h"
#include "engine/render/Viewport.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

// Draws the quads of a frame into an SDL renderer as they come, each the cheapest way its shape on the
// screen allows. Quads that stand upright on the screen in one colour (nearly every image, label glyph and
// coloured rectangle; mirrored and quarter-turned ones too) are copied with SDL_RenderCopy or filled with
// SDL_RenderFillRect; only turned, skewed or shaded quads go through SDL_RenderGeometry, batched while they
// share a texture. On SDL's software renderer an upright picture lands on whole pixels (its edges rounded,
// so neighbours meet without a gap) and is copied from a version scaled once to that size
// (ScaledTextureCache), small turned pictures and small quads of one colour are drawn by the program, and
// all of it only where the frame is drawn again (PartialRedraw).
class SdlQuadPainter {
public:
    // What a frame sent to SDL, by way of drawing.
    struct DrawCounts {
        int copies = 0;        // parts of pictures copied pixel for pixel from their scaled version
        int scaledCopies = 0;  // pictures changing size, sampled anew and copied
        int fills = 0;         // rectangles of one colour
        int shapeBatches = 0;  // runs of small turned quads of one colour each, drawn and copied at once
        int turnedCopies = 0;  // small turned pictures drawn by the program and copied
        int triangleCalls = 0; // SDL_RenderGeometry calls
        int triangles = 0;     // the triangles they drew
        int clears = 0;        // the stage's area cleared (0: the first picture hid all of it)
        int redrawnPixels = 0; // pixels of the stage drawn again (the rest was the same as the last frame)
        int redrawnRects = 0;  // the rectangles they were drawn in
        int ownParts = 0;      // parts of the copies above that the program laid onto the frame itself
        int calls() const {
            return copies + scaledCopies + fills + shapeBatches + turnedCopies + triangleCalls;
        }
    };

    // SDL's software renderer crashes on textured triangles that are large on screen, so there a textured
    // quad wider or higher than this many pixels is cut along a grid of squares of this size on whole
    // pixels of the output, each drawn by itself. Smaller turned pictures in one colour are drawn by the
    // program (drawTurned), several times faster than SDL's triangles.
    static constexpr int SOFTWARE_TILE_PIXELS = 128;

    // `redraw` tells where the frame is drawn again.
    SdlQuadPainter(SDL_Renderer* renderer, const PartialRedraw& redraw)
        : renderer_(renderer), redraw_(redraw), copies_(renderer, redraw) {}

    // The renderer is SDL's software one, its pictures' textures in `textureFormat`; wholly opaque scaled
    // pictures are kept in `opaqueFormat` (0: `textureFormat`; see ScaledTextureCache).
    void useSoftware(Uint32 textureFormat, Uint32 opaqueFormat);
    void setBorderColor(std::uint32_t rgb) { borderColor_ = rgb; }
    // A frame begins: the stage lies at `viewport` on an output of this size, whose pixels `frame` holds
    // when known (software renderer). The bars beside the stage are filled with the border colour, and the
    // stage's area is cleared to `clearColor` before anything is drawn into it.
    void beginFrame(const Viewport& viewport, int outputWidth, int outputHeight, SDL_Surface* frame,
                    std::uint32_t clearColor);
    void drawQuad(const SdlTexture* texture, const Vertex (&corners)[4]);
    void setBlendMode(BlendMode mode);
    void pushClip(const Rectangle& rect);
    void popClip();
    // Sends what is still gathered to SDL, and clears the stage's area if nothing did.
    void finish();
    // Sets SDL's clip to the clips pushed (after something else changed it).
    void applyClip();

    const QuadShape::Placement& placement() const { return place_; }
    DrawCounts& counts() { return counts_; }
    const DrawCounts& counts() const { return counts_; }
    OwnCopies& ownCopies() { return copies_; }
    const OwnCopies& ownCopies() const { return copies_; }
    // The pictures kept scaled to their size on the screen (software renderer); none on a GPU.
    ScaledTextureCache* scaledTextures() const { return scaled_.get(); }

private:
    // The copy of `from` to `to` (the same size) in `mode`, where the frame is drawn again; false when none
    // of it is.
    bool copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, SDL_BlendMode mode);
    // SDL's fill of `place` in the draw colour, where the frame is drawn again; false when none of it is.
    bool fill(const SDL_Rect& place);
    // Draws a quad that is an upright rectangle on the screen in one colour; false when it must go the
    // triangle way after all.
    bool drawUpright(const SdlTexture* texture, const SDL_Vertex (&v)[4], bool quarterTurned);
    // `rectangular`: an upright or quarter-turned rectangle on the screen.
    void drawGeometry(const SdlTexture* texture, const SDL_Vertex (&v)[4], bool rectangular);
    void drawInTiles(SDL_Texture* handle, const SDL_Vertex (&v)[4]);
    // Draws a small turned or skewed picture in one colour (a star in flight) by the program into the
    // scratch picture and copies that; false when the quad is no parallelogram or cannot be drawn so.
    bool drawTurned(const SdlTexture* texture, const SDL_Vertex (&v)[4]);
    // Samples `picture` into the scratch picture at the size of `visible` with `sample(pictureRows,
    // scratchRows)` and copies that to `visible`, counting the copy in `copies`; false when either picture
    // cannot be locked.
    template <class Sample>
    bool sampleAndCopy(const SdlTexture& picture, const SDL_Rect& visible, int& copies, Sample&& sample);
    // Sends what is gathered (triangles, flat shapes) to SDL.
    void flush();
    void flushTriangles();
    void flushShapes();
    // What is gathered goes first when triangles of `handle` cannot join it.
    void startTriangles(SDL_Texture* handle);
    // SDL's blend mode for what is drawn now: `normal` (how a quad is laid over the frame), or adding.
    SDL_BlendMode blendOr(SDL_BlendMode normal) const { return additive_ ? SDL_BLENDMODE_ADD : normal; }
    // Clears the stage's area if the frame has not done so yet.
    void clearIfPending();
    // Whether something opaque drawn at `place` hides the whole stage (no clip in the way).
    bool hidesStage(const SDL_Rect& place) const;
    SDL_Rect currentClip() const;

    SDL_Renderer* renderer_;
    const PartialRedraw& redraw_;
    bool software_ = false;
    Uint32 textureFormat_ = SDL_PIXELFORMAT_RGBA32;
    QuadShape::Placement place_;
    bool letterboxed_ = false;
    bool additive_ = false; // BlendMode::Add
    std::uint32_t borderColor_ = 0x000000;
    std::optional<std::uint32_t> pendingClear_; // the frame's clear colour, until the stage's area is cleared
    std::vector<SDL_Rect> clips_;
    TriangleBatch triangles_;
    std::unique_ptr<ScaledTextureCache> scaled_;
    FlatShapeBatch shapes_;
    ScratchPicture scratch_;
    OwnCopies copies_;
    DrawCounts counts_;
};

} // namespace engine
