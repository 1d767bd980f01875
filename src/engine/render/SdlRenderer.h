#pragma once

#include "engine/render/ChangedArea.h"
#include "engine/render/FlatShapeBatch.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScaledTextureCache.h"
#include "engine/render/Viewport.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

namespace engine {

// Draws into an SDL renderer. The logical stage is drawn at the largest scale that fits the renderer's
// output, centred; the bars left at two sides (a window of another shape than the stage) are filled with
// the border colour.
//
// Quads that stand upright on the screen in one colour (nearly every image, label glyph and coloured
// rectangle; mirrored and quarter-turned ones too) are copied with SDL_RenderCopy or filled with
// SDL_RenderFillRect; only turned, skewed or shaded quads go through SDL_RenderGeometry, batched while they
// share a texture. On SDL's software renderer an upright picture lands on whole pixels (its edges rounded,
// so neighbours meet without a gap) and is copied from a version scaled once to that size
// (ScaledTextureCache).
//
// On the software renderer a frame is drawn again only where it differs from the last one, when the output
// keeps its pixels from frame to frame (a surface in memory, a desktop window): what the frame draws is
// gathered until it ends, compared quad by quad with the last frame (ChangedArea), and then drawn with
// everything outside the changed rectangles left as it is. The pixels are the same as a frame drawn whole.
//
// On the software renderer pictures are copied and laid onto the frame's pixels by the program itself
// (FrameCopy) rather than by SDL, wherever a check made once per pair of formats shows that it gives the
// same bytes as SDL's own loops; the added glow and anything else is left to SDL.
class SdlRenderer : public Renderer {
public:
    // `output`: the surface a software renderer made with SDL_CreateSoftwareRenderer draws into, for the
    // program's own copies onto it (a window's software renderer finds the window's surface itself).
    SdlRenderer(SDL_Renderer* renderer, double logicalWidth, double logicalHeight,
                SDL_Surface* output = nullptr);
    ~SdlRenderer() override;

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
    void setBorderColor(std::uint32_t rgb) { borderColor_ = rgb; }
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }
    // What the last frame sent to SDL, by way of drawing.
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
    const DrawCounts& countsLastFrame() const { return countsLastFrame_; }
    // Whether the software renderer draws a frame again only where it changed (on by default where the
    // output keeps its pixels); off, every frame is drawn whole.
    void setRedrawOnlyChanges(bool on) { redrawOnlyChanges_ = on && outputKeepsPixels_; }
    bool redrawsOnlyChanges() const { return redrawOnlyChanges_; }
    // Whether pictures are copied onto the frame by the program where that gives SDL's bytes (on by
    // default); off, SDL copies them all.
    void setOwnCopies(bool on) { ownCopies_ = on; }
    bool ownCopies() const { return ownCopies_; }
    // Draw calls sent to SDL in the last frame.
    int batchesLastFrame() const { return countsLastFrame_.calls(); }
    // The pictures kept scaled to their size on the screen (software renderer); none on a GPU.
    const ScaledTextureCache* scaledTextures() const { return scaled_.get(); }

    // SDL's software renderer crashes on textured triangles that are large on screen, so there a textured
    // quad wider or higher than this many pixels is cut along a grid of squares of this size on whole
    // pixels of the output, each drawn by itself. Smaller turned pictures in one colour are drawn by the
    // program (drawTurned), several times faster than SDL's triangles.
    static constexpr int SOFTWARE_TILE_PIXELS = 128;

private:
    class SdlTexture;
    class SdlTextureBeingDrawn;
    const SdlTexture* textureOf(const Texture* texture);
    // What a frame drew, in order, kept until it ends.
    struct Recorded {
        enum class Kind : std::uint8_t { Quad, Blend, PushClip, PopClip };
        Kind kind = Kind::Quad;
        BlendMode mode = BlendMode::Normal;
        const SdlTexture* texture = nullptr;
        Vertex corners[4];
        Rectangle clip;
    };
    // Works out where the gathered frame changed and draws it there.
    void drawRecorded();
    void drawQuadNow(const SdlTexture* texture, const Vertex (&corners)[4]);
    void setBlendModeNow(BlendMode mode);
    void pushClipNow(const Rectangle& rect);
    void popClipNow();
    // The clip of `rect` in output pixels, within `outer` when there is one.
    SDL_Rect clipInPixels(const Rectangle& rect, const SDL_Rect* outer) const;
    // Calls `draw` with the parts of `place` that are drawn again in this frame (all of it when the whole
    // frame is drawn); false when there are none.
    template <class Draw> bool eachChangedPart(const SDL_Rect& place, Draw&& draw);
    // The copy of `from` to `to` (the same size) in `mode` and SDL's fill of `place`, where the frame is
    // drawn again; false when none of it is.
    bool copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, SDL_BlendMode mode);
    // Whether the program's copies give SDL's bytes for a picture format, frame format and mode (checked
    // when first asked).
    struct OwnCopyCheck {
        Uint32 picture = 0;
        Uint32 frame = 0;
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        bool matchesSdl = false;
        // A copy without blending clears the alpha byte: the frame has an unused byte in its place.
        bool dropsAlpha = false;
        PixelLayout layout;
    };
    const OwnCopyCheck& ownCopyCheck(Uint32 picture, Uint32 frame, SDL_BlendMode mode);
    // The picture's pixels (locked: unlock the texture after copying) and the frame's, with how to copy,
    // when the program can copy `from` in `mode` itself with the bytes SDL would give; else none.
    const OwnCopyCheck* lockForOwnCopy(SDL_Texture* texture, const SDL_Rect& from, SDL_BlendMode mode,
                                       PixelRows& picture, PixelRows& frame);
    bool fill(const SDL_Rect& place);
    // Whether anything within `place` is drawn in this frame.
    bool drawnAgain(const SDL_Rect& place) const { return !redrawingChanges_ || changes_.touches(place); }
    // Draws a quad that is an upright rectangle on the screen in one colour; false when it must go the
    // triangle way after all.
    bool drawUpright(const SdlTexture* texture, const SDL_Vertex (&v)[4], bool quarterTurned);
    // `rectangular`: an upright or quarter-turned rectangle on the screen.
    void drawGeometry(const SdlTexture* texture, const SDL_Vertex (&v)[4], bool rectangular);
    void drawInTiles(SDL_Texture* handle, const SDL_Vertex (&v)[4]);
    // Draws a small turned or skewed picture in one colour (a star in flight) by the program into the
    // scratch picture and copies that; false when the quad is no parallelogram or cannot be drawn so.
    bool drawTurned(const SdlTexture* texture, const SDL_Vertex (&v)[4]);
    // Sends what is gathered (triangles, flat shapes) to SDL.
    void flush();
    void flushTriangles();
    void flushShapes();
    // Pixels to draw into before copying them to the frame, at least w × h; false when there are none.
    bool lockScratch(int w, int h, PixelRows& rows);
    void appendQuad(SDL_Texture* handle, const SDL_Vertex (&v)[4]);
    void appendFan(SDL_Texture* handle, const SDL_Vertex* polygon, int count);
    // SDL's blend mode for what is drawn now: `normal` (how a quad is laid over the frame), or adding.
    SDL_BlendMode blendOr(SDL_BlendMode normal) const { return additive_ ? SDL_BLENDMODE_ADD : normal; }
    // Clears the stage's area if the frame has not done so yet.
    void clearIfPending();
    // Whether something opaque drawn at `place` hides the whole stage (no clip in the way).
    bool hidesStage(const SDL_Rect& place) const;
    void applyClip();
    SDL_Rect viewportRect() const;
    SDL_Rect currentClip() const;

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
    bool additive_ = false; // BlendMode::Add
    std::uint32_t borderColor_ = 0x000000;
    std::optional<std::uint32_t> pendingClear_; // the frame's clear colour, until the stage's area is cleared
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> clips_;
    bool software_ = false;
    bool preparingTextureMemory_ = false;
    // The software renderer's textures are kept in the output's own layout (with alpha), so that copies
    // take SDL's fast blending loops.
    Uint32 textureFormat_ = SDL_PIXELFORMAT_RGBA32;
    std::unique_ptr<ScaledTextureCache> scaled_;
    FlatShapeBatch shapes_;
    SDL_Texture* scratch_ = nullptr;
    int scratchWidth_ = 0;
    int scratchHeight_ = 0;
    std::uint64_t nextTextureSerial_ = 1;
    // The serial numbers of the textures let go since the last frame ended (their scaled copies go too).
    std::shared_ptr<std::vector<std::uint64_t>> goneTextures_ =
        std::make_shared<std::vector<std::uint64_t>>();
    const Texture* lastTexture_ = nullptr;
    const SdlTexture* lastSdlTexture_ = nullptr;
    DrawCounts counts_;
    DrawCounts countsLastFrame_;
    // Redrawing only what changed.
    bool outputKeepsPixels_ = false; // the output holds a frame's pixels until the next frame draws over them
    bool redrawOnlyChanges_ = false;
    bool gathering_ = false;     // this frame's drawing is kept until it ends
    bool gatheredWhole_ = false; // all of this frame's drawing was kept and compared (none of it read midway)
    bool redrawingChanges_ = false; // drawing only within changes_.rects()
    bool lastFrameWhole_ = false;   // the last frame was drawn to its end into the same output
    SDL_Surface* outputSurface_ = nullptr;
    // The program's own copies onto the frame.
    SDL_Surface* givenOutput_;
    SDL_Surface* frameSurface_ = nullptr; // the pixels of this frame's output, when known
    bool ownCopies_ = true;
    std::vector<OwnCopyCheck> ownCopyChecks_;
    std::vector<Recorded> recorded_;
    int recordedClips_ = 0;
    ChangedArea changes_;
};

} // namespace engine
