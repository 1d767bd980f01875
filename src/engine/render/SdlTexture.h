#pragma once

#include "engine/render/SdlHandles.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A picture uploaded to an SDL renderer (made by SdlTextureMaker).
class SdlTexture : public Texture {
public:
    // The serial numbers of the textures let go, as the renderer that made them hears of it.
    using GoneList = std::vector<std::uint64_t>;

    // `gone` hears of the texture's end, while the renderer lives.
    SdlTexture(SdlOwned<SDL_Texture> texture, int w, int h, std::uint64_t serial,
               std::weak_ptr<GoneList> gone)
        : Texture(w, h), texture_(std::move(texture)), serial_(serial), gone_(std::move(gone)) {}
    ~SdlTexture() override {
        texture_.reset();
        if (const auto gone = gone_.lock()) {
            gone->push_back(serial_);
        }
    }
    SDL_Texture* handle() const { return texture_.get(); }
    // Never used again by another texture, unlike the address.
    std::uint64_t serial() const { return serial_; }

private:
    SdlOwned<SDL_Texture> texture_;
    std::uint64_t serial_;
    std::weak_ptr<GoneList> gone_;
};

} // namespace engine
