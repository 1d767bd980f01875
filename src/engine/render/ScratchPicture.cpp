#include "engine/render/ScratchPicture.h"

#include <algorithm>
#include <cstdint>

namespace engine {

bool ScratchPicture::lock(SDL_Renderer* renderer, Uint32 format, const PixelLayout& layout, int w, int h,
                          PixelRows& rows) {
    if (w <= 0 || h <= 0) {
        return false;
    }
    if (texture_ == nullptr || w > width_ || h > height_) {
        texture_.reset();
        width_ = std::max(w, width_);
        height_ = std::max(h, height_);
        texture_.reset(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width_, height_));
        if (texture_ == nullptr) {
            width_ = height_ = 0;
            return false;
        }
    }
    const SDL_Rect area{0, 0, w, h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_.get(), &area, &pixels, &pitch) != 0) {
        return false;
    }
    rows = {static_cast<std::uint8_t*>(pixels), w, h, pitch, layout};
    return true;
}

} // namespace engine
