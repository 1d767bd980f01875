#pragma once

#include "engine/render/PictureScaler.h"
#include "engine/render/SdlHandles.h"

#include <SDL.h>

namespace engine {

// A streaming texture that the software renderer draws small pictures into before copying them onto the
// frame (a picture changing size, sampled anew; a small turned picture; a run of flat shapes). It grows to
// the largest size asked for and keeps that size.
class ScratchPicture {
public:
    // Pixels to draw into, at least w × h, of a texture `renderer` makes in `format` with its channels at
    // `layout`; false when there are none. Locking waits for SDL to finish any copy still queued from the
    // picture. Unlock before copying from the texture.
    bool lock(SDL_Renderer* renderer, Uint32 format, const PixelLayout& layout, int w, int h,
              PixelRows& rows);
    void unlock() { SDL_UnlockTexture(texture_.get()); }
    SDL_Texture* texture() const { return texture_.get(); }

private:
    SdlOwned<SDL_Texture> texture_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace engine
