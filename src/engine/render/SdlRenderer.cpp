#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

class SdlTexture : public Texture {
public:
    SdlTexture(SDL_Texture* texture, int w, int h) : Texture(w, h), texture_(texture) {}
    ~SdlTexture() override { SDL_DestroyTexture(texture_); }
    SDL_Texture* handle() const { return texture_; }

private:
    SDL_Texture* texture_;
};

SDL_Texture* handleOf(const Texture* texture) {
    if (texture == nullptr) {
        return nullptr;
    }
    const auto* sdl = dynamic_cast<const SdlTexture*>(texture);
    if (sdl == nullptr) {
        throw std::logic_error("SdlRenderer: texture made by another renderer");
    }
    return sdl->handle();
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, double logicalWidth, double logicalHeight)
    : renderer_(renderer), logicalWidth_(logicalWidth), logicalHeight_(logicalHeight) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

void SdlRenderer::beginFrame(std::uint32_t clearColor) {
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    scaleX_ = static_cast<float>(outputWidth_ / logicalWidth_);
    scaleY_ = static_cast<float>(outputHeight_ / logicalHeight_);
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>((clearColor >> 16) & 0xff),
                           static_cast<Uint8>((clearColor >> 8) & 0xff),
                           static_cast<Uint8>(clearColor & 0xff), 255);
    SDL_RenderClear(renderer_);
    batches_ = 0;
}

void SdlRenderer::drawQuad(const Texture* texture, const Vertex (&corners)[4]) {
    SDL_Texture* handle = handleOf(texture);
    if (handle != batchTexture_ && !vertices_.empty()) {
        flush();
    }
    batchTexture_ = handle;
    const int base = static_cast<int>(vertices_.size());
    for (const Vertex& c : corners) {
        SDL_Vertex v;
        v.position = {c.x * scaleX_, c.y * scaleY_};
        v.color = {c.r, c.g, c.b, c.a};
        v.tex_coord = {c.u, c.v};
        vertices_.push_back(v);
    }
    const int quad[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
    indices_.insert(indices_.end(), quad, quad + 6);
}

void SdlRenderer::flush() {
    if (vertices_.empty()) {
        return;
    }
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    ++batches_;
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        SDL_RenderSetClipRect(renderer_, &clips_.back());
    }
}

void SdlRenderer::pushClipRect(const Rectangle& rect) {
    flush();
    const int l = static_cast<int>(std::floor(rect.x * scaleX_));
    const int t = static_cast<int>(std::floor(rect.y * scaleY_));
    const int r = static_cast<int>(std::ceil(rect.right() * scaleX_));
    const int b = static_cast<int>(std::ceil(rect.bottom() * scaleY_));
    SDL_Rect clip{l, t, std::max(0, r - l), std::max(0, b - t)};
    if (!clips_.empty()) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&clips_.back(), &clip, &both)) {
            both = {clip.x, clip.y, 0, 0};
        }
        clip = both;
    }
    clips_.push_back(clip);
    applyClip();
}

void SdlRenderer::popClipRect() {
    flush();
    if (clips_.empty()) {
        throw std::logic_error("popClipRect without a clip");
    }
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::endFrame() {
    flush();
    batchesLastFrame_ = batches_;
}

std::shared_ptr<Texture> SdlRenderer::createTexture(const Bitmap& bitmap) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       bitmap.width, bitmap.height);
    if (t == nullptr) {
        throw std::runtime_error(std::string("cannot create a texture: ") + SDL_GetError());
    }
    SDL_UpdateTexture(t, nullptr, bitmap.pixels.data(), bitmap.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(t, bitmap.width, bitmap.height);
}

Bitmap SdlRenderer::readPixels() {
    flush();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Bitmap bitmap(w, h);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, bitmap.pixels.data(), w * 4) != 0) {
        throw std::runtime_error(std::string("cannot read the frame: ") + SDL_GetError());
    }
    for (std::size_t i = 3; i < bitmap.pixels.size(); i += 4) {
        bitmap.pixels[i] = 255; // the window is opaque
    }
    applyClip();
    return bitmap;
}

} // namespace engine
