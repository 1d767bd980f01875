#include "engine/render/SdlRenderer.h"

#include "engine/core/Saturating.h"
#include "engine/render/OwnCopies.h"
#include "engine/render/TextureMemory.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

namespace {

// The same layout with an alpha channel in place of the unused byte; RGBA32 for anything else.
Uint32 withAlpha(Uint32 format) {
    switch (format) {
    case SDL_PIXELFORMAT_RGB888:
        return SDL_PIXELFORMAT_ARGB8888;
    case SDL_PIXELFORMAT_BGR888:
        return SDL_PIXELFORMAT_ABGR8888;
    case SDL_PIXELFORMAT_RGBX8888:
        return SDL_PIXELFORMAT_RGBA8888;
    case SDL_PIXELFORMAT_BGRX8888:
        return SDL_PIXELFORMAT_BGRA8888;
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_RGBA8888:
    case SDL_PIXELFORMAT_BGRA8888:
        return format;
    default:
        return SDL_PIXELFORMAT_RGBA32;
    }
}

// Whether `plain` (a format with an unused byte) is `withAlpha` without its alpha channel.
bool sameWithoutAlpha(Uint32 plain, Uint32 withAlphaFormat) {
    return plain != withAlphaFormat && withAlpha(plain) == withAlphaFormat && hasUnusedByte(plain);
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, double logicalWidth, double logicalHeight,
                         SDL_Surface* output)
    : renderer_(renderer), logicalWidth_(logicalWidth), logicalHeight_(logicalHeight), givenOutput_(output),
      textures_(renderer), painter_(renderer, redraw_) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software_) {
        // A window's software renderer draws into the window's surface, which has the window system's layout;
        // one without a window into the surface it was given (the headless display's), or one of its own.
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        SDL_Surface* frame = window != nullptr ? SDL_GetWindowSurface(window) : givenOutput_;
        const Uint32 output = frame != nullptr ? frame->format->format : Uint32{SDL_PIXELFORMAT_RGBA32};
        // The pictures' textures are kept in the output's own layout (with alpha), so that copies take SDL's
        // fast blending loops.
        const Uint32 textureFormat = withAlpha(output);
        textures_.makeStreaming(textureFormat);
        painter_.useSoftware(textureFormat, sameWithoutAlpha(output, textureFormat) ? output : 0);
        redraw_.setOutputKeepsPixels(window == nullptr || PartialRedraw::windowKeepsPixels());
    }
}

SdlRenderer::~SdlRenderer() {
    if (preparingTextureMemory_) {
        TextureMemory::finish();
    }
}

const SdlTexture* SdlRenderer::textureOf(const Texture* texture) {
    if (texture == lastTexture_) { // most quads in a row share their texture
        return lastSdlTexture_;
    }
    const SdlTexture* sdl = nullptr;
    if (texture != nullptr) {
        sdl = dynamic_cast<const SdlTexture*>(texture);
        if (sdl == nullptr) {
            throw std::logic_error("SdlRenderer: texture made by another renderer");
        }
    }
    lastTexture_ = texture;
    lastSdlTexture_ = sdl;
    return sdl;
}

void SdlRenderer::beginFrame(std::uint32_t clearColor) {
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    viewport_ = Viewport::fit(outputWidth_, outputHeight_, logicalWidth_, logicalHeight_);
    SDL_Surface* windowSurface = nullptr;
    SDL_Surface* frame = nullptr;
    if (software_) {
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        windowSurface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
        frame = window != nullptr ? windowSurface : givenOutput_;
    }
    painter_.beginFrame(viewport_, outputWidth_, outputHeight_, frame, clearColor);
    lastTexture_ = nullptr; // a texture may have been freed and its address reused since the last frame
    lastSdlTexture_ = nullptr;
    redraw_.beginFrame(windowSurface);
}

void SdlRenderer::drawQuad(const Texture* texture, const Vertex (&corners)[4]) {
    const SdlTexture* sdl = textureOf(texture);
    if (redraw_.gathering()) {
        redraw_.addQuad(sdl, corners);
        return;
    }
    painter_.drawQuad(sdl, corners);
}

void SdlRenderer::setBlendMode(BlendMode mode) {
    if (redraw_.gathering()) {
        redraw_.addBlend(mode);
        return;
    }
    painter_.setBlendMode(mode);
}

void SdlRenderer::pushClipRect(const Rectangle& rect) {
    if (redraw_.gathering()) {
        redraw_.addPushClip(rect);
        return;
    }
    painter_.pushClip(rect);
}

void SdlRenderer::popClipRect() {
    if (redraw_.gathering()) {
        redraw_.addPopClip();
        return;
    }
    painter_.popClip();
}

void SdlRenderer::drawGathered() {
    redraw_.drawGathered(painter_.placement(), [this](const PartialRedraw::Recorded& r) {
        switch (r.kind) {
        case PartialRedraw::Recorded::Kind::Quad:
            painter_.drawQuad(r.texture, r.corners);
            break;
        case PartialRedraw::Recorded::Kind::Blend:
            painter_.setBlendMode(r.mode);
            break;
        case PartialRedraw::Recorded::Kind::PushClip:
            painter_.pushClip(r.clip);
            break;
        case PartialRedraw::Recorded::Kind::PopClip:
            painter_.popClip();
            break;
        }
    });
    painter_.counts().redrawnPixels = saturatingCast<int>(redraw_.changes().pixels());
    painter_.counts().redrawnRects = static_cast<int>(redraw_.changes().rects().size());
}

void SdlRenderer::endFrame() {
    if (redraw_.gathering()) {
        drawGathered();
    } else {
        painter_.counts().redrawnPixels = viewport_.width * viewport_.height;
        painter_.counts().redrawnRects = 1;
    }
    painter_.finish(); // and the stage's area cleared if nothing was drawn
    redraw_.endFrame();
    SDL_RenderFlush(renderer_); // the frame's pixels are complete when it ends, not at the next present
    std::vector<std::uint64_t> gone = textures_.takeGone();
    if (ScaledTextureCache* scaled = painter_.scaledTextures()) {
        scaled->forget(std::move(gone));
        scaled->endFrame();
    }
    countsLastFrame_ = painter_.counts();
}

std::shared_ptr<Texture> SdlRenderer::createTexture(const Bitmap& bitmap) {
    return textures_.create(bitmap);
}

std::unique_ptr<TextureBeingDrawn> SdlRenderer::createTextureForDrawing(int w, int h) {
    if (!software_) {
        return Renderer::createTextureForDrawing(w, h);
    }
    return textures_.createForDrawing(w, h);
}

std::shared_ptr<Texture> SdlRenderer::finishTexture(std::unique_ptr<TextureBeingDrawn> drawn) {
    if (!software_) {
        return Renderer::finishTexture(std::move(drawn));
    }
    return textures_.finish(std::move(drawn));
}

void SdlRenderer::expectTextures(std::size_t bytes) {
    if (software_) {
        TextureMemory::prepare(bytes, TextureMemory::HELPERS);
        preparingTextureMemory_ = true;
    }
}

void SdlRenderer::expectedTexturesMade() {
    if (software_) {
        TextureMemory::finish();
    }
    preparingTextureMemory_ = false;
}

Bitmap SdlRenderer::readPixels() {
    if (redraw_.gathering()) {
        // Read before the frame ends: what it drew so far is drawn now, whole, and the rest of the frame as
        // it comes.
        redraw_.readMidway();
        drawGathered();
    }
    painter_.finish();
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
    painter_.applyClip();
    return bitmap;
}

} // namespace engine
