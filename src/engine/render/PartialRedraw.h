#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/ChangedArea.h"
#include "engine/render/QuadShape.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlTexture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace engine {

// Draws a frame of SDL's software renderer again only where it differs from the last one, when the output
// keeps its pixels from frame to frame (a surface in memory, a desktop window): what the frame draws is
// gathered until it ends, compared quad by quad with the last frame (ChangedArea), and then drawn with
// everything outside the changed rectangles left as it is. The pixels are the same as a frame drawn whole.
class PartialRedraw {
public:
    // One thing a frame drew, kept in order until it ends.
    struct Recorded {
        enum class Kind : std::uint8_t { Quad, Blend, PushClip, PopClip };
        Kind kind = Kind::Quad;
        BlendMode mode = BlendMode::Normal;
        const SdlTexture* texture = nullptr;
        Vertex corners[4];
        Rectangle clip;
    };

    // Whether a window's surface keeps its pixels from one presented frame to the next, so that a frame can
    // be drawn over the last one where it changed: on the desktops and in a web page, where it is memory of
    // the program's own.
    static bool windowKeepsPixels();

    // Whether the output holds a frame's pixels until the next frame draws over them; where it does, frames
    // are drawn again only where they changed unless that is turned off.
    void setOutputKeepsPixels(bool keeps) {
        outputKeepsPixels_ = keeps;
        on_ = keeps;
    }
    // Off, every frame is drawn whole.
    void setOn(bool on) { on_ = on && outputKeepsPixels_; }
    bool on() const { return on_; }

    // A frame begins, gathered when on. `windowSurface`: the surface of the window drawn into (none without
    // a window), which is made anew when the window changes size, with nothing of the last frame in it.
    void beginFrame(const SDL_Surface* windowSurface);
    // Whether what the frame draws is gathered now rather than drawn.
    bool gathering() const { return gathering_; }
    void addQuad(const SdlTexture* texture, const Vertex (&corners)[4]) {
        Recorded& r = recorded_.emplace_back();
        r.texture = texture;
        std::copy(std::begin(corners), std::end(corners), r.corners);
    }
    void addBlend(BlendMode mode) {
        Recorded& r = recorded_.emplace_back();
        r.kind = Recorded::Kind::Blend;
        r.mode = mode;
    }
    void addPushClip(const Rectangle& rect) {
        Recorded& r = recorded_.emplace_back();
        r.kind = Recorded::Kind::PushClip;
        r.clip = rect;
        ++recordedClips_;
    }
    // Throws std::logic_error when no clip is pushed.
    void addPopClip();
    // The frame is read before it ends: what it gathered so far is drawn whole now, and the rest of it as it
    // comes; the next frame is drawn whole too, having no full account of this one to compare with.
    void readMidway() {
        gatheredWhole_ = false;
        lastFrameWhole_ = false;
    }
    // Ends the gathering, works out where the frame differs from the last one (the stage lying at `place`)
    // and hands what it drew, in order, to `draw`, which draws only within the changes (eachChangedPart).
    template <class Draw> void drawGathered(const QuadShape::Placement& place, Draw&& draw) {
        gathering_ = false;
        findChanges(place);
        for (const Recorded& r : recorded_) {
            draw(r);
        }
        recorded_.clear();
    }
    // The frame has been drawn to its end into the output.
    void endFrame() {
        redrawingChanges_ = false;
        lastFrameWhole_ = gatheredWhole_;
    }

    // Where the last gathered frame is drawn again.
    const ChangedArea& changes() const { return changes_; }
    // Whether this frame is drawn only within its changes (else whole).
    bool redrawingChanges() const { return redrawingChanges_; }
    // Whether anything within `place` is drawn in this frame.
    bool drawnAgain(const SDL_Rect& place) const { return !redrawingChanges_ || changes_.touches(place); }
    // Calls `draw` with the parts of `place` that are drawn again in this frame (all of it when the whole
    // frame is drawn); false when there are none.
    template <class Draw> bool eachChangedPart(const SDL_Rect& place, Draw&& draw) const {
        if (!redrawingChanges_) {
            draw(place);
            return true;
        }
        bool any = false;
        for (const SDL_Rect& changed : changes_.rects()) {
            SDL_Rect part;
            if (SDL_IntersectRect(&place, &changed, &part)) {
                draw(part);
                any = true;
            }
        }
        return any;
    }

private:
    void findChanges(const QuadShape::Placement& place);

    bool outputKeepsPixels_ = false;
    bool on_ = false;
    bool gathering_ = false;     // this frame's drawing is kept until it ends
    bool gatheredWhole_ = false; // all of this frame's drawing was kept and compared (none of it read midway)
    bool redrawingChanges_ = false; // drawing only within changes_.rects()
    bool lastFrameWhole_ = false;   // the last frame was drawn to its end into the same output
    const SDL_Surface* windowSurface_ = nullptr;
    std::vector<Recorded> recorded_;
    std::vector<SDL_Rect> clips_; // the clips in output pixels while the gathered frame is walked
    int recordedClips_ = 0;
    ChangedArea changes_;
};

} // namespace engine
