#include "engine/render/SdlTextureMaker.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// A streaming texture of the software renderer, locked: its pixels are the texture's own memory.
class SdlTextureBeingDrawn : public TextureBeingDrawn {
public:
    SdlTextureBeingDrawn(SdlOwned<SDL_Texture> texture, const PixelRows& pixels)
        : texture_(std::move(texture)) {
        pixels_ = pixels;
    }
    // Unlocks the texture and hands it over.
    SdlOwned<SDL_Texture> finish() {
        SDL_UnlockTexture(texture_.get());
        return std::move(texture_);
    }

private:
    SdlOwned<SDL_Texture> texture_;
};

// Locks the whole of a streaming texture; throws when SDL cannot.
void lockWhole(SDL_Texture* texture, void*& pixels, int& pitch) {
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        throw std::runtime_error(std::string("cannot fill a texture: ") + SDL_GetError());
    }
}

} // namespace

std::shared_ptr<Texture> SdlTextureMaker::create(const Bitmap& bitmap) {
    if (bitmap.pixels.size() < static_cast<std::size_t>(std::max(0, bitmap.width)) *
                                   static_cast<std::size_t>(std::max(0, bitmap.height)) * 4) {
        throw std::logic_error("a bitmap with fewer pixels than its size");
    }
    const Uint32 format = streaming_ ? format_ : Uint32{SDL_PIXELFORMAT_RGBA32};
    SdlOwned<SDL_Texture> t{SDL_CreateTexture(
        renderer_, format, streaming_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, bitmap.width,
        bitmap.height)};
    if (t == nullptr) {
        throw std::runtime_error(std::string("cannot create a texture: ") + SDL_GetError());
    }
    if (streaming_) {
        void* pixels = nullptr;
        int pitch = 0;
        lockWhole(t.get(), pixels, pitch);
        SDL_ConvertPixels(bitmap.width, bitmap.height, SDL_PIXELFORMAT_RGBA32, bitmap.pixels.data(),
                          bitmap.width * 4, format, pixels, pitch);
        SDL_UnlockTexture(t.get());
    } else {
        SDL_UpdateTexture(t.get(), nullptr, bitmap.pixels.data(), bitmap.width * 4);
    }
    return wrap(std::move(t), bitmap.width, bitmap.height);
}

std::unique_ptr<TextureBeingDrawn> SdlTextureMaker::createForDrawing(int w, int h) {
    w = std::max(0, w);
    h = std::max(0, h);
    // SDL makes the texture transparent black; its memory is drawn into where it lies.
    SdlOwned<SDL_Texture> t{SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, w, h)};
    if (t == nullptr) {
        throw std::runtime_error(std::string("cannot create a texture: ") + SDL_GetError());
    }
    void* pixels = nullptr;
    int pitch = 0;
    lockWhole(t.get(), pixels, pitch);
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    SDL_PixelFormatEnumToMasks(format_, &bpp, &r, &g, &b, &a);
    const auto shift = [](Uint32 mask) { return mask == 0 ? 24 : std::countr_zero(mask); };
    return std::make_unique<SdlTextureBeingDrawn>(
        std::move(t),
        PixelRows{static_cast<std::uint8_t*>(pixels), w, h, pitch, {shift(r), shift(g), shift(b), shift(a)}});
}

std::shared_ptr<Texture> SdlTextureMaker::finish(std::unique_ptr<TextureBeingDrawn> drawn) {
    auto& ours = static_cast<SdlTextureBeingDrawn&>(*drawn);
    const int w = ours.pixels().width, h = ours.pixels().height;
    return wrap(ours.finish(), w, h);
}

std::shared_ptr<Texture> SdlTextureMaker::wrap(SdlOwned<SDL_Texture> texture, int w, int h) {
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(std::move(texture), w, h, nextSerial_++, gone_);
}

} // namespace engine
