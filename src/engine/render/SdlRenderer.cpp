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
    SDL_RendererInfo info;
    tileLargeQuads_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

void SdlRenderer::beginFrame(std::uint32_t clearColor) {
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    viewport_ = Viewport::fit(outputWidth_, outputHeight_, logicalWidth_, logicalHeight_);
    scaleX_ = static_cast<float>(viewport_.scaleX);
    scaleY_ = static_cast<float>(viewport_.scaleY);
    offsetX_ = static_cast<float>(viewport_.x);
    offsetY_ = static_cast<float>(viewport_.y);
    letterboxed_ = !viewport_.fills(outputWidth_, outputHeight_);
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const auto setColor = [this](std::uint32_t rgb) {
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>((rgb >> 16) & 0xff),
                               static_cast<Uint8>((rgb >> 8) & 0xff), static_cast<Uint8>(rgb & 0xff), 255);
    };
    if (letterboxed_) {
        // The bars beside the stage, then the stage's own area; nothing is drawn into the bars.
        setColor(borderColor_);
        SDL_RenderClear(renderer_);
        setColor(clearColor);
        const SDL_Rect area = viewportRect();
        SDL_RenderFillRect(renderer_, &area);
        applyClip();
    } else {
        setColor(clearColor);
        SDL_RenderClear(renderer_);
    }
    batches_ = 0;
    lastTexture_ = nullptr; // a texture may have been freed and its address reused since the last frame
    lastHandle_ = nullptr;
}

void SdlRenderer::drawQuad(const Texture* texture, const Vertex (&corners)[4]) {
    if (texture != lastTexture_) { // most quads in a row share their texture
        lastHandle_ = handleOf(texture);
        lastTexture_ = texture;
    }
    SDL_Texture* handle = lastHandle_;
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vertex& c = corners[i];
        v[i].position = {offsetX_ + c.x * scaleX_, offsetY_ + c.y * scaleY_};
        v[i].color = {c.r, c.g, c.b, c.a};
        v[i].tex_coord = {c.u, c.v};
    }
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (const SDL_Vertex& c : v) {
        minX = std::min(minX, c.position.x);
        maxX = std::max(maxX, c.position.x);
        minY = std::min(minY, c.position.y);
        maxY = std::max(maxY, c.position.y);
    }
    const int nx = static_cast<int>(std::ceil((maxX - minX) / SOFTWARE_TILE_PIXELS));
    const int ny = static_cast<int>(std::ceil((maxY - minY) / SOFTWARE_TILE_PIXELS));
    if (tileLargeQuads_ && handle != nullptr) {
        // SDL's software renderer draws a textured quad whose corners form an upright rectangle as a flipped
        // blit, which cannot show a picture turned by a quarter turn (an arrow rotated 90° came out pointing
        // the wrong way). Moving one corner by a thousandth of a pixel keeps it on the triangle path.
        // (Upright and mirrored or half turned is fine: the blit flips.)
        const bool quarterTurned = v[0].position.x == v[1].position.x && v[0].position.y == v[2].position.y;
        if (quarterTurned) {
            v[3].position.x += 0.001f;
        }
    }
    if (!tileLargeQuads_ || handle == nullptr || (nx <= 1 && ny <= 1)) {
        appendQuad(handle, v);
        return;
    }
    // Corners 0, 1, 2, 3 are top-left, top-right, bottom-left, bottom-right; positions, texture coordinates
    // and colours are interpolated across the grid (exact for the affine transforms of the display list).
    const auto lerp = [](const SDL_Vertex& a, const SDL_Vertex& b, float t) {
        SDL_Vertex r;
        r.position = {a.position.x + (b.position.x - a.position.x) * t,
                      a.position.y + (b.position.y - a.position.y) * t};
        r.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                       a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
        const auto mix = [t](Uint8 p, Uint8 q) { return static_cast<Uint8>(std::lround(p + (q - p) * t)); };
        r.color = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                   mix(a.color.a, b.color.a)};
        return r;
    };
    const auto at = [&](float s, float t) { return lerp(lerp(v[0], v[1], s), lerp(v[2], v[3], s), t); };
    const int cols = std::max(1, nx), rows = std::max(1, ny);
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const float s0 = static_cast<float>(i) / cols, s1 = static_cast<float>(i + 1) / cols;
            const float t0 = static_cast<float>(j) / rows, t1 = static_cast<float>(j + 1) / rows;
            const SDL_Vertex tile[4] = {at(s0, t0), at(s1, t0), at(s0, t1), at(s1, t1)};
            appendQuad(handle, tile);
        }
    }
}

void SdlRenderer::appendQuad(SDL_Texture* handle, const SDL_Vertex (&v)[4]) {
    if (handle != batchTexture_ && !vertices_.empty()) {
        flush();
    }
    batchTexture_ = handle;
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), v, v + 4);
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
        if (letterboxed_) {
            const SDL_Rect area = viewportRect();
            SDL_RenderSetClipRect(renderer_, &area);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
    } else {
        SDL_RenderSetClipRect(renderer_, &clips_.back());
    }
}

SDL_Rect SdlRenderer::viewportRect() const {
    return {viewport_.x, viewport_.y, viewport_.width, viewport_.height};
}

void SdlRenderer::pushClipRect(const Rectangle& rect) {
    flush();
    const int l = static_cast<int>(std::floor(offsetX_ + rect.x * scaleX_));
    const int t = static_cast<int>(std::floor(offsetY_ + rect.y * scaleY_));
    const int r = static_cast<int>(std::ceil(offsetX_ + rect.right() * scaleX_));
    const int b = static_cast<int>(std::ceil(offsetY_ + rect.bottom() * scaleY_));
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
