#pragma once

#include "engine/render/PartialRedraw.h"
#include "engine/render/PictureScaler.h"

#include <SDL.h>

#include <vector>

namespace engine {

// Whether a format has 32-bit pixels with an unused byte (a desktop window's frame).
inline bool hasUnusedByte(Uint32 format) {
    return SDL_BITSPERPIXEL(format) == 24 && SDL_BYTESPERPIXEL(format) == 4;
}

// Copies of parts of pictures onto the frame of SDL's software renderer, where the frame is drawn again.
// The program lays them onto the frame's pixels itself (FrameCopy) rather than SDL, wherever a check made
// once per pair of formats and way of copying shows that it gives the same bytes as SDL's own loops; SDL
// copies the rest.
class OwnCopies {
public:
    // `redraw` tells where the frame is drawn again.
    OwnCopies(SDL_Renderer* renderer, const PartialRedraw& redraw) : renderer_(renderer), redraw_(redraw) {}

    // Whether the program copies where that gives SDL's bytes (on by default); off, SDL copies everything.
    void setOn(bool on) { on_ = on; }
    bool on() const { return on_; }
    // A frame begins in an output of this size; `frame` holds its pixels, when known.
    void beginFrame(SDL_Surface* frame, int outputWidth, int outputHeight) {
        frame_ = frame;
        outputWidth_ = outputWidth;
        outputHeight_ = outputHeight;
    }
    // The copy of `from` to `to` (the same size) in `mode`, within `clip` (the renderer's, in output
    // pixels), where the frame is drawn again; false when none of it is. Each part the program lays onto
    // the frame itself counts in `ownParts`.
    bool copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, SDL_BlendMode mode,
              const SDL_Rect& clip, int& ownParts);

private:
    // Whether the program's copies give SDL's bytes for a picture format, frame format and mode (checked
    // when first asked).
    struct Check {
        Uint32 picture = 0;
        Uint32 frame = 0;
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        bool matchesSdl = false;
        // A copy without blending clears the alpha byte: the frame has an unused byte in its place.
        bool dropsAlpha = false;
        PixelLayout layout;
    };
    const Check& check(Uint32 picture, Uint32 frame, SDL_BlendMode mode);
    // The picture's pixels (locked: unlock the texture after copying) and the frame's, with how to copy,
    // when the program can copy `from` in `mode` itself with the bytes SDL would give; else none.
    const Check* lockForOwnCopy(SDL_Texture* texture, const SDL_Rect& from, SDL_BlendMode mode,
                                PixelRows& picture, PixelRows& frame);

    SDL_Renderer* renderer_;
    const PartialRedraw& redraw_;
    bool on_ = true;
    SDL_Surface* frame_ = nullptr;
    int outputWidth_ = 0;
    int outputHeight_ = 0;
    std::vector<Check> checks_;
};

} // namespace engine
