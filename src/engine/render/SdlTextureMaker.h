#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlTexture.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Makes the textures of an SDL renderer and hears of their end. On a GPU they are static RGBA textures
// filled from bitmaps. On the software renderer they are streaming ones in the output's own layout (with
// alpha), so that copies take SDL's fast blending loops and their pixels can be read for scaling (there they
// are plain memory, locked for free); a texture to be drawn on another thread hands out its own pixels.
class SdlTextureMaker {
public:
    explicit SdlTextureMaker(SDL_Renderer* renderer) : renderer_(renderer) {}

    // From now on textures are streaming ones in `format` (the software renderer's).
    void makeStreaming(Uint32 format) {
        streaming_ = true;
        format_ = format;
    }
    // Throws std::runtime_error when SDL cannot make or fill the texture.
    std::shared_ptr<Texture> create(const Bitmap& bitmap);
    // Streaming textures only: a texture of w × h, locked, whose pixels are the texture's own memory, and the
    // texture it becomes once drawn into.
    std::unique_ptr<TextureBeingDrawn> createForDrawing(int w, int h);
    std::shared_ptr<Texture> finish(std::unique_ptr<TextureBeingDrawn> drawn);
    // The serial numbers of the textures let go since the last call.
    std::vector<std::uint64_t> takeGone() { return std::exchange(*gone_, {}); }

private:
    std::shared_ptr<Texture> wrap(SdlOwned<SDL_Texture> texture, int w, int h);

    SDL_Renderer* renderer_;
    bool streaming_ = false;
    Uint32 format_ = SDL_PIXELFORMAT_RGBA32;
    std::uint64_t nextSerial_ = 1;
    std::shared_ptr<SdlTexture::GoneList> gone_ = std::make_shared<SdlTexture::GoneList>();
};

} // namespace engine
