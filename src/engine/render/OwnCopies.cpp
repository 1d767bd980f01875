#include "engine/render/OwnCopies.h"

#include "engine/render/FrameCopy.h"
#include "engine/render/SdlHandles.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// The program's own copy of `from` onto `to` in `mode`; `dropsAlpha`: the frame has an unused byte where the
// picture has its alpha, which an unblended copy clears as SDL does.
void ownCopy(const PixelRows& from, const PixelRows& to, SDL_BlendMode mode, bool dropsAlpha) {
    if (mode != SDL_BLENDMODE_NONE) {
        FrameCopy::blend(from, to);
    } else if (dropsAlpha) {
        FrameCopy::copyDroppingAlpha(from, to);
    } else {
        FrameCopy::copy(from, to);
    }
}

// Whether FrameCopy gives the bytes SDL's own copy gives for pictures in the format `picture` (channels at
// `layout`) copied onto a frame in the format `frame`: a pattern of every alpha over a spread of colours and
// frame pixels, copied both ways. SDL picks its copying loop by formats and processor, and not every loop
// rounds alike.
bool ownCopyMatchesSdl(Uint32 picture, Uint32 frame, SDL_BlendMode mode, const PixelLayout& layout,
                       bool dropsAlpha) {
    constexpr int W = 256, H = 64; // each column one alpha
    const SdlOwned<SDL_Surface> from{SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, picture)};
    const SdlOwned<SDL_Surface> bySdl{SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, frame)};
    const SdlOwned<SDL_Surface> byUs{SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, frame)};
    if (from == nullptr || bySdl == nullptr || byUs == nullptr || SDL_MUSTLOCK(from) || SDL_MUSTLOCK(bySdl) ||
        SDL_MUSTLOCK(byUs)) {
        return false;
    }
    const auto row = [](SDL_Surface* s, int y) {
        return static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    };
    std::uint32_t seed = 0x2545f491u;
    const auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    const std::uint32_t alphaMask = from->format->Amask;
    for (int y = 0; y < H; ++y) {
        std::uint8_t* in = row(from.get(), y);
        std::uint8_t* a = row(bySdl.get(), y);
        std::uint8_t* b = row(byUs.get(), y);
        for (int x = 0; x < W; ++x) {
            std::uint32_t p = next();
            if (alphaMask != 0) {
                p = (p & ~alphaMask) | (static_cast<std::uint32_t>(x) << layout.aShift);
            }
            const std::uint32_t under = next();
            std::memcpy(in + x * 4, &p, 4);
            std::memcpy(a + x * 4, &under, 4);
            std::memcpy(b + x * 4, &under, 4);
        }
    }
    const PixelRows source{static_cast<std::uint8_t*>(from->pixels), W, H, from->pitch, layout};
    const PixelRows target{static_cast<std::uint8_t*>(byUs->pixels), W, H, byUs->pitch, layout};
    ownCopy(source, target, mode, dropsAlpha);
    bool same = SDL_SetSurfaceBlendMode(from.get(), mode) == 0 &&
                SDL_BlitSurface(from.get(), nullptr, bySdl.get(), nullptr) == 0;
    for (int y = 0; same && y < H; ++y) {
        same = std::memcmp(row(bySdl.get(), y), row(byUs.get(), y), static_cast<std::size_t>(W) * 4) == 0;
    }
    return same;
}

} // namespace

bool OwnCopies::copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, SDL_BlendMode mode,
                     const SDL_Rect& clip, int& ownParts) {
    PixelRows picture, frame;
    const Check* own = lockForOwnCopy(texture, from, mode, picture, frame);
    if (own == nullptr) {
        SDL_SetTextureBlendMode(texture, mode);
        return redraw_.eachChangedPart(to, [&](const SDL_Rect& part) {
            const SDL_Rect source{from.x + part.x - to.x, from.y + part.y - to.y, part.w, part.h};
            SDL_RenderCopy(renderer_, texture, &source, &part);
        });
    }
    // What SDL still has queued lies under this copy.
    SDL_RenderFlush(renderer_);
    const bool any = redraw_.eachChangedPart(to, [&](const SDL_Rect& part) {
        SDL_Rect shown;
        if (!SDL_IntersectRect(&part, &clip, &shown)) {
            return;
        }
        const std::size_t fromX = static_cast<std::size_t>(from.x + shown.x - to.x),
                          fromY = static_cast<std::size_t>(from.y + shown.y - to.y);
        const PixelRows source{picture.pixels + fromY * static_cast<std::size_t>(picture.pitch) + fromX * 4,
                               shown.w, shown.h, picture.pitch, picture.layout};
        const PixelRows target{frame.pixels +
                                   static_cast<std::size_t>(shown.y) * static_cast<std::size_t>(frame.pitch) +
                                   static_cast<std::size_t>(shown.x) * 4,
                               shown.w, shown.h, frame.pitch, frame.layout};
        ++ownParts;
        ownCopy(source, target, mode, own->dropsAlpha);
    });
    SDL_UnlockTexture(texture);
    return any;
}

const OwnCopies::Check* OwnCopies::lockForOwnCopy(SDL_Texture* texture, const SDL_Rect& from,
                                                  SDL_BlendMode mode, PixelRows& picture, PixelRows& frame) {
    SDL_Surface* out = frame_;
    if (!on_ || out == nullptr || (mode != SDL_BLENDMODE_NONE && mode != SDL_BLENDMODE_BLEND) ||
        out->w != outputWidth_ || out->h != outputHeight_ || SDL_MUSTLOCK(out)) {
        return nullptr;
    }
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    Uint8 r = 0, g = 0, b = 0, a = 0;
    if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        SDL_GetTextureColorMod(texture, &r, &g, &b) != 0 || SDL_GetTextureAlphaMod(texture, &a) != 0 ||
        (r & g & b & a) != 255) {
        return nullptr;
    }
    // SDL would stretch a part of a source rectangle past the picture's edge over the whole target.
    if (from.x < 0 || from.y < 0 || from.w < 0 || from.h < 0 || from.x + from.w > w || from.y + from.h > h) {
        return nullptr;
    }
    const Check& c = check(format, out->format->format, mode);
    if (!c.matchesSdl) {
        return nullptr;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        return nullptr;
    }
    picture = {static_cast<std::uint8_t*>(pixels), w, h, pitch, c.layout};
    frame = {static_cast<std::uint8_t*>(out->pixels), out->w, out->h, out->pitch, c.layout};
    return &c;
}

const OwnCopies::Check& OwnCopies::check(Uint32 picture, Uint32 frame, SDL_BlendMode mode) {
    for (const Check& c : checks_) {
        if (c.picture == picture && c.frame == frame && c.mode == mode) {
            return c;
        }
    }
    Check& c = checks_.emplace_back();
    c.picture = picture;
    c.frame = frame;
    c.mode = mode;
    c.matchesSdl = false;
    SdlOwned<SDL_PixelFormat> f{SDL_AllocFormat(picture)};
    if (f == nullptr) {
        return c;
    }
    c.layout = {f->Rshift, f->Gshift, f->Bshift, f->Ashift};
    const bool eightBitChannels = f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
                                  (mode == SDL_BLENDMODE_NONE || (f->Amask != 0 && f->Aloss == 0));
    c.dropsAlpha = mode == SDL_BLENDMODE_NONE && f->Amask != 0 && hasUnusedByte(frame);
    f.reset();
    c.matchesSdl = eightBitChannels && ownCopyMatchesSdl(picture, frame, mode, c.layout, c.dropsAlpha);
    return c;
}

} // namespace engine
