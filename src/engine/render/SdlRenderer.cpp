#include "engine/render/SdlRenderer.h"

#include "engine/core/Saturating.h"
#include "engine/render/FrameCopy.h"
#include "engine/render/TextureMemory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class SdlRenderer::SdlTexture : public Texture {
public:
    // `gone` hears of the texture's end, while the renderer lives.
    SdlTexture(SDL_Texture* texture, int w, int h, std::uint64_t serial,
               std::weak_ptr<std::vector<std::uint64_t>> gone)
        : Texture(w, h), texture_(texture), serial_(serial), gone_(std::move(gone)) {}
    ~SdlTexture() override {
        SDL_DestroyTexture(texture_);
        if (const auto gone = gone_.lock()) {
            gone->push_back(serial_);
        }
    }
    SDL_Texture* handle() const { return texture_; }
    // Never used again by another texture, unlike the address.
    std::uint64_t serial() const { return serial_; }

private:
    SDL_Texture* texture_;
    std::uint64_t serial_;
    std::weak_ptr<std::vector<std::uint64_t>> gone_;
};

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

// Whether a format has 32-bit pixels with an unused byte (a desktop window's frame).
bool hasUnusedByte(Uint32 format) {
    return SDL_BITSPERPIXEL(format) == 24 && SDL_BYTESPERPIXEL(format) == 4;
}

// Whether `plain` (a format with an unused byte) is `withAlpha` without its alpha channel.
bool sameWithoutAlpha(Uint32 plain, Uint32 withAlphaFormat) {
    return plain != withAlphaFormat && withAlpha(plain) == withAlphaFormat && hasUnusedByte(plain);
}

// How a quad lies on the screen.
enum class Shape { Upright, QuarterTurned, Slanted };

// Corners within this many pixels of each other count as level (a picture turned by exactly a quarter
// turn has corners a rounding error apart).
constexpr float LEVEL = 1.0f / 256;

bool level(float a, float b) {
    return std::abs(a - b) <= LEVEL;
}

Shape shapeOf(const SDL_Vertex (&v)[4]) {
    const auto& p = [&v](int i) { return v[i].position; };
    if (level(p(0).y, p(1).y) && level(p(2).y, p(3).y) && level(p(0).x, p(2).x) && level(p(1).x, p(3).x)) {
        return Shape::Upright;
    }
    if (level(p(0).x, p(1).x) && level(p(2).x, p(3).x) && level(p(0).y, p(2).y) && level(p(1).y, p(3).y)) {
        return Shape::QuarterTurned;
    }
    return Shape::Slanted;
}

bool oneColour(const SDL_Vertex (&v)[4]) {
    const auto same = [](SDL_Color a, SDL_Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    return same(v[0].color, v[1].color) && same(v[0].color, v[2].color) && same(v[0].color, v[3].color);
}

// The whole output pixel an edge at this position falls on (far-off positions saturate).
int toPixel(float position) {
    constexpr int FAR = 1 << 24;
    return std::clamp(saturatingCast<int>(std::floor(static_cast<double>(position) + 0.5)), -FAR, FAR);
}

struct Bounds {
    float minX, minY, maxX, maxY;
};

// Where a vertex lies: SDL's, already in output pixels, or the game's, in stage units.
SDL_FPoint positionOf(const SDL_Vertex& v) {
    return v.position;
}
SDL_FPoint positionOf(const Vertex& v) {
    return {v.x, v.y};
}

template <class AnyVertex> Bounds boundsOf(const AnyVertex* v, int count) {
    const SDL_FPoint first = positionOf(v[0]);
    Bounds b{first.x, first.y, first.x, first.y};
    for (int i = 1; i < count; ++i) {
        const SDL_FPoint p = positionOf(v[i]);
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

SDL_Vertex lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    SDL_Vertex r;
    r.position = {a.position.x + (b.position.x - a.position.x) * t,
                  a.position.y + (b.position.y - a.position.y) * t};
    r.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                   a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
    const auto mix = [t](Uint8 p, Uint8 q) {
        return static_cast<Uint8>(std::clamp(std::lround(p + (q - p) * t), 0L, 255L));
    };
    r.color = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
               mix(a.color.a, b.color.a)};
    return r;
}

// A convex polygon of at most 3 + 4 corners: a triangle cut by the four sides of a square.
struct Polygon {
    SDL_Vertex v[8];
    int count = 0;
};

// Keeps the part of the polygon on one side of a vertical (vertical = true: x = at) or horizontal line;
// `below` keeps the side of smaller coordinates. Where an edge crosses the line the new corner lies exactly
// on it, and is computed from the edge's two ends in one fixed order, so the triangle on the other side of
// a shared edge gets the very same corner.
Polygon clipAgainst(const Polygon& in, bool vertical, float at, bool below) {
    const auto coord = [vertical](const SDL_Vertex& p) { return vertical ? p.position.x : p.position.y; };
    const auto inside = [&](const SDL_Vertex& p) { return below ? coord(p) <= at : coord(p) >= at; };
    Polygon out;
    for (int i = 0; i < in.count; ++i) {
        const SDL_Vertex& a = in.v[i];
        const SDL_Vertex& b = in.v[(i + 1) % in.count];
        const bool aIn = inside(a), bIn = inside(b);
        if (aIn) {
            out.v[out.count++] = a;
        }
        if (aIn != bIn) {
            const bool aFirst =
                a.position.x < b.position.x || (a.position.x == b.position.x && a.position.y < b.position.y);
            const SDL_Vertex& p = aFirst ? a : b;
            const SDL_Vertex& q = aFirst ? b : a;
            SDL_Vertex c = lerp(p, q, (at - coord(p)) / (coord(q) - coord(p)));
            (vertical ? c.position.x : c.position.y) = at;
            out.v[out.count++] = c;
        }
    }
    return out;
}

// Hashing of what a quad shows and how, for telling frames apart.
std::uint64_t mixed(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdULL;
}

std::uint64_t hashOf(const void* bytes, std::size_t size, std::uint64_t h) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (; size >= 8; p += 8, size -= 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        h = mixed(h, v);
    }
    for (; size > 0; ++p, --size) {
        h = mixed(h, *p);
    }
    return h;
}

// Whether a window's surface keeps its pixels from one presented frame to the next, so that a frame can be
// drawn over the last one where it changed: on the desktops, where it is memory of the program's own.
bool windowKeepsPixels() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return false;
    }
    const std::string_view d = driver;
    return d == "x11" || d == "windows" || d == "cocoa" || d == "offscreen" || d == "dummy";
}

// Whether FrameCopy gives the bytes SDL's own copy gives for pictures in the format `picture` (channels at
// `layout`) copied onto a frame in the format `frame`: a pattern of every alpha over a spread of colours and
// frame pixels, copied both ways. SDL picks its copying loop by formats and processor, and not every loop
// rounds alike.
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

bool ownCopyMatchesSdl(Uint32 picture, Uint32 frame, SDL_BlendMode mode, const PixelLayout& layout,
                       bool dropsAlpha) {
    constexpr int W = 256, H = 64; // each column one alpha
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, picture);
    SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, frame);
    SDL_Surface* byUs = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, frame);
    bool same = false;
    if (from != nullptr && bySdl != nullptr && byUs != nullptr && !SDL_MUSTLOCK(from) &&
        !SDL_MUSTLOCK(bySdl) && !SDL_MUSTLOCK(byUs)) {
        std::uint32_t seed = 0x2545f491u;
        const auto next = [&seed] {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            return seed;
        };
        const std::uint32_t alphaMask = from->format->Amask;
        for (int y = 0; y < H; ++y) {
            auto* in =
                static_cast<std::uint8_t*>(from->pixels) + static_cast<std::ptrdiff_t>(y) * from->pitch;
            auto* a =
                static_cast<std::uint8_t*>(bySdl->pixels) + static_cast<std::ptrdiff_t>(y) * bySdl->pitch;
            auto* b = static_cast<std::uint8_t*>(byUs->pixels) + static_cast<std::ptrdiff_t>(y) * byUs->pitch;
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
        same =
            SDL_SetSurfaceBlendMode(from, mode) == 0 && SDL_BlitSurface(from, nullptr, bySdl, nullptr) == 0;
        for (int y = 0; same && y < H; ++y) {
            same =
                std::memcmp(
                    static_cast<std::uint8_t*>(bySdl->pixels) + static_cast<std::ptrdiff_t>(y) * bySdl->pitch,
                    static_cast<std::uint8_t*>(byUs->pixels) + static_cast<std::ptrdiff_t>(y) * byUs->pitch,
                    static_cast<std::size_t>(W) * 4) == 0;
        }
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(byUs);
    return same;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, double logicalWidth, double logicalHeight,
                         SDL_Surface* output)
    : renderer_(renderer), logicalWidth_(logicalWidth), logicalHeight_(logicalHeight), givenOutput_(output) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software_) {
        // A window's software renderer draws into the window's surface, which has the window system's layout;
        // one without a window into the surface it was given (the headless display's), or one of its own.
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        SDL_Surface* frame = window != nullptr ? SDL_GetWindowSurface(window) : givenOutput_;
        const Uint32 output = frame != nullptr ? frame->format->format : Uint32{SDL_PIXELFORMAT_RGBA32};
        textureFormat_ = withAlpha(output);
        scaled_ = std::make_unique<ScaledTextureCache>(renderer_, textureFormat_,
                                                       sameWithoutAlpha(output, textureFormat_) ? output : 0);
        outputKeepsPixels_ = window == nullptr || windowKeepsPixels();
        redrawOnlyChanges_ = outputKeepsPixels_;
    }
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

SdlRenderer::~SdlRenderer() {
    if (preparingTextureMemory_) {
        TextureMemory::finish();
    }
    if (scratch_ != nullptr) {
        SDL_DestroyTexture(scratch_);
    }
}

const SdlRenderer::SdlTexture* SdlRenderer::textureOf(const Texture* texture) {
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
    scaleX_ = static_cast<float>(viewport_.scaleX);
    scaleY_ = static_cast<float>(viewport_.scaleY);
    offsetX_ = static_cast<float>(viewport_.x);
    offsetY_ = static_cast<float>(viewport_.y);
    letterboxed_ = !viewport_.fills(outputWidth_, outputHeight_);
    if (software_) {
        // A window's surface is made anew when the window changes size: nothing of the last frame is in it.
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
        lastFrameWhole_ = lastFrameWhole_ && surface == outputSurface_;
        outputSurface_ = surface;
        frameSurface_ = window != nullptr ? surface : givenOutput_;
    }
    if (scaled_) {
        // Room for a few screens' worth of pictures; a picture larger than two screens is never kept.
        const std::size_t screen = static_cast<std::size_t>(std::max(0, outputWidth_)) *
                                   static_cast<std::size_t>(std::max(0, outputHeight_)) * 4;
        scaled_->setBudget(3 * screen, 2 * screen);
    }
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const auto setColor = [this](std::uint32_t rgb) {
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>((rgb >> 16) & 0xff),
                               static_cast<Uint8>((rgb >> 8) & 0xff), static_cast<Uint8>(rgb & 0xff), 255);
    };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (letterboxed_) {
        // The bars beside the stage; nothing is drawn into them.
        setColor(borderColor_);
        const SDL_Rect area = viewportRect();
        const int right = area.x + area.w, bottom = area.y + area.h;
        const SDL_Rect bars[4] = {{0, 0, outputWidth_, area.y},
                                  {0, bottom, outputWidth_, outputHeight_ - bottom},
                                  {0, area.y, area.x, area.h},
                                  {right, area.y, outputWidth_ - right, area.h}};
        for (const SDL_Rect& bar : bars) {
            if (bar.w > 0 && bar.h > 0) {
                SDL_RenderFillRect(renderer_, &bar);
            }
        }
        applyClip();
    }
    // The stage's own area is cleared before the first thing is drawn into it, unless that first thing
    // hides all of it (the sky of most screens): on the software renderer a clear is a full write of the
    // frame's memory.
    pendingClear_ = clearColor;
    if (!software_) {
        clearIfPending();
    }
    counts_ = {};
    additive_ = false;
    lastTexture_ = nullptr; // a texture may have been freed and its address reused since the last frame
    lastSdlTexture_ = nullptr;
    gathering_ = redrawOnlyChanges_;
    gatheredWhole_ = gathering_;
    recorded_.clear();
    recordedClips_ = 0;
    if (!gathering_) {
        lastFrameWhole_ = false;
    }
}

void SdlRenderer::clearIfPending() {
    if (!pendingClear_) {
        return;
    }
    const std::uint32_t rgb = *pendingClear_;
    pendingClear_.reset();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>((rgb >> 16) & 0xff),
                           static_cast<Uint8>((rgb >> 8) & 0xff), static_cast<Uint8>(rgb & 0xff), 255);
    const SDL_Rect area = viewportRect();
    fill(area);
    ++counts_.clears;
}

bool SdlRenderer::hidesStage(const SDL_Rect& place) const {
    const SDL_Rect area = viewportRect();
    return clips_.empty() && place.x <= area.x && place.y <= area.y && place.x + place.w >= area.x + area.w &&
           place.y + place.h >= area.y + area.h;
}

void SdlRenderer::drawQuad(const Texture* texture, const Vertex (&corners)[4]) {
    const SdlTexture* sdl = textureOf(texture);
    if (gathering_) {
        Recorded& r = recorded_.emplace_back();
        r.texture = sdl;
        std::copy(std::begin(corners), std::end(corners), r.corners);
        return;
    }
    drawQuadNow(sdl, corners);
}

void SdlRenderer::drawQuadNow(const SdlTexture* sdl, const Vertex (&corners)[4]) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vertex& c = corners[i];
        v[i].position = {offsetX_ + c.x * scaleX_, offsetY_ + c.y * scaleY_};
        v[i].color = {c.r, c.g, c.b, c.a};
        v[i].tex_coord = {c.u, c.v};
    }
    const Shape shape = shapeOf(v);
    const bool flat = oneColour(v);
    // Small quads of one colour are gathered and drawn together (upright ones too, so that a run of them is
    // not broken up).
    if (software_ && !additive_ && sdl == nullptr && flat && FlatShapeBatch::fits(v)) {
        if (v[0].color.a != 0) {
            flushTriangles();
            shapes_.add(v);
        }
        return;
    }
    if (shape != Shape::Slanted && flat && drawUpright(sdl, v, shape == Shape::QuarterTurned)) {
        return;
    }
    drawGeometry(sdl, v, shape != Shape::Slanted);
}

bool SdlRenderer::drawUpright(const SdlTexture* texture, const SDL_Vertex (&v)[4], bool quarterTurned) {
    const SDL_Color c = v[0].color;
    const Bounds b = boundsOf(v, 4);
    if (c.a == 0) {
        return true; // nothing to see
    }
    // Which corners of the quad land on the rectangle's top-left, top-right and bottom-left corners.
    const SDL_Vertex* topLeft = nullptr;
    const SDL_Vertex* topRight = nullptr;
    const SDL_Vertex* bottomLeft = nullptr;
    const float midX = (b.minX + b.maxX) / 2, midY = (b.minY + b.maxY) / 2;
    for (const SDL_Vertex& p : v) {
        const bool left = p.position.x <= midX, top = p.position.y <= midY;
        if (left && top) {
            topLeft = &p;
        } else if (top) {
            topRight = &p;
        } else if (left) {
            bottomLeft = &p;
        }
    }
    if (topLeft == nullptr || topRight == nullptr || bottomLeft == nullptr) {
        return false; // no width or no height: the triangle way draws nothing either
    }
    SDL_Texture* handle = texture != nullptr ? texture->handle() : nullptr;
    // The picture's own pixels under the rectangle, and whether it is mirrored.
    const int tw = texture != nullptr ? texture->width() : 0, th = texture != nullptr ? texture->height() : 0;
    int flip = SDL_FLIP_NONE;
    if (topRight->tex_coord.x < topLeft->tex_coord.x) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (bottomLeft->tex_coord.y < topLeft->tex_coord.y) {
        flip |= SDL_FLIP_VERTICAL;
    }
    const auto sourceRect = [&] {
        const float u0 = std::min(topLeft->tex_coord.x, topRight->tex_coord.x);
        const float u1 = std::max(topLeft->tex_coord.x, topRight->tex_coord.x);
        const float v0 = std::min(topLeft->tex_coord.y, bottomLeft->tex_coord.y);
        const float v1 = std::max(topLeft->tex_coord.y, bottomLeft->tex_coord.y);
        const int x0 = toPixel(u0 * static_cast<float>(tw)), x1 = toPixel(u1 * static_cast<float>(tw));
        const int y0 = toPixel(v0 * static_cast<float>(th)), y1 = toPixel(v1 * static_cast<float>(th));
        return SDL_Rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    };

    if (!software_) {
        if (quarterTurned && handle != nullptr) {
            return false;
        }
        flush();
        const SDL_FRect place{b.minX, b.minY, b.maxX - b.minX, b.maxY - b.minY};
        if (handle == nullptr) {
            SDL_SetRenderDrawBlendMode(renderer_, blendOr(SDL_BLENDMODE_BLEND));
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &place);
            ++counts_.fills;
        } else {
            const SDL_Rect source = sourceRect();
            SDL_SetTextureColorMod(handle, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(handle, c.a);
            SDL_SetTextureBlendMode(handle, blendOr(SDL_BLENDMODE_BLEND));
            SDL_RenderCopyExF(renderer_, handle, &source, &place, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            ++counts_.scaledCopies;
        }
        return true;
    }

    // Software: on whole pixels, each edge rounded to the nearest pixel boundary.
    const int left = toPixel(b.minX), top = toPixel(b.minY);
    const SDL_Rect place{left, top, toPixel(b.maxX) - left, toPixel(b.maxY) - top};
    SDL_Rect visible;
    const SDL_Rect clip = currentClip();
    if (place.w <= 0 || place.h <= 0 || !SDL_IntersectRect(&place, &clip, &visible)) {
        return true; // off the screen or thinner than half a pixel
    }
    if (handle == nullptr) {
        if (c.a == 255 && !additive_ && hidesStage(place)) {
            pendingClear_.reset();
        }
        flush(); // what was batched before goes first
        clearIfPending();
        SDL_SetRenderDrawBlendMode(renderer_, blendOr(c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND));
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        counts_.fills += fill(place) ? 1 : 0;
        return true;
    }
    const ScaledTextureCache::Key key{
        texture->serial(),
        {topLeft->tex_coord.x * static_cast<float>(tw), topLeft->tex_coord.y * static_cast<float>(th),
         topRight->tex_coord.x * static_cast<float>(tw), topRight->tex_coord.y * static_cast<float>(th),
         bottomLeft->tex_coord.x * static_cast<float>(tw), bottomLeft->tex_coord.y * static_cast<float>(th)},
        place.w,
        place.h};
    const ScaledTextureCache::Scaled s = scaled_->find(key, handle, c);
    if (s.texture != nullptr && s.opaque && s.fullAlpha && !additive_ && hidesStage(place)) {
        pendingClear_.reset();
    }
    flush(); // what was batched before goes first
    clearIfPending();
    if (s.texture != nullptr) {
        // Part by part: transparent parts not at all, opaque ones as plain copies, the rest blended.
        for (const ScaledTextureCache::Part& part : *s.parts) {
            const SDL_Rect to{place.x + part.rect.x, place.y + part.rect.y, part.rect.w, part.rect.h};
            if (!SDL_HasIntersection(&to, &clip)) {
                continue;
            }
            counts_.copies +=
                copy(s.texture, part.rect, to,
                     blendOr(part.opaque && s.fullAlpha ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND))
                    ? 1
                    : 0;
        }
        return true;
    }
    // A picture changing size: sampled anew, only where it can be seen, and copied.
    if (!drawnAgain(visible)) {
        return true;
    }
    PixelRows scratch;
    void* pixels = nullptr;
    int pitch = 0;
    if (!lockScratch(visible.w, visible.h, scratch)) {
        return true;
    }
    if (SDL_LockTexture(handle, nullptr, &pixels, &pitch) != 0) {
        SDL_UnlockTexture(scratch_);
        return true;
    }
    const float* k = key.corners;
    const double fx = static_cast<double>(visible.x - place.x) / place.w,
                 fy = static_cast<double>(visible.y - place.y) / place.h;
    const double gx = static_cast<double>(visible.w) / place.w, gy = static_cast<double>(visible.h) / place.h;
    const double ax = k[0] + (k[2] - k[0]) * fx + (k[4] - k[0]) * fy,
                 ay = k[1] + (k[3] - k[1]) * fx + (k[5] - k[1]) * fy;
    const PictureScaler::Corners part{ax,
                                      ay,
                                      ax + (k[2] - k[0]) * gx,
                                      ay + (k[3] - k[1]) * gx,
                                      ax + (k[4] - k[0]) * gy,
                                      ay + (k[5] - k[1]) * gy};
    PictureScaler::sampleNearest({static_cast<std::uint8_t*>(pixels), tw, th, pitch, scaled_->layout()}, part,
                                 scratch, c.r, c.g, c.b, c.a);
    SDL_UnlockTexture(handle);
    SDL_UnlockTexture(scratch_);
    const SDL_Rect from{0, 0, visible.w, visible.h};
    counts_.scaledCopies += copy(scratch_, from, visible, blendOr(SDL_BLENDMODE_BLEND)) ? 1 : 0;
    return true;
}

bool SdlRenderer::lockScratch(int w, int h, PixelRows& rows) {
    if (w <= 0 || h <= 0) {
        return false;
    }
    if (scratch_ == nullptr || w > scratchWidth_ || h > scratchHeight_) {
        if (scratch_ != nullptr) {
            SDL_DestroyTexture(scratch_);
        }
        scratchWidth_ = std::max(w, scratchWidth_);
        scratchHeight_ = std::max(h, scratchHeight_);
        scratch_ = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STREAMING, scratchWidth_,
                                     scratchHeight_);
        if (scratch_ == nullptr) {
            scratchWidth_ = scratchHeight_ = 0;
            return false;
        }
    }
    // Locking waits for SDL to finish any copy still queued from the scratch picture.
    const SDL_Rect area{0, 0, w, h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(scratch_, &area, &pixels, &pitch) != 0) {
        return false;
    }
    rows = {static_cast<std::uint8_t*>(pixels), w, h, pitch, scaled_->layout()};
    return true;
}

void SdlRenderer::drawGeometry(const SdlTexture* texture, const SDL_Vertex (&v)[4], bool rectangular) {
    SDL_Texture* handle = texture != nullptr ? texture->handle() : nullptr;
    if (software_ && handle != nullptr) {
        const Bounds b = boundsOf(v, 4);
        // Large pictures are cut into tiles; so are upright ones, which SDL would otherwise take for a
        // plain copy and draw unturned.
        const bool large =
            !(b.maxX - b.minX <= SOFTWARE_TILE_PIXELS && b.maxY - b.minY <= SOFTWARE_TILE_PIXELS);
        if (!rectangular && !large && oneColour(v) && drawTurned(texture, v)) {
            return;
        }
        if (rectangular || large) {
            drawInTiles(handle, v);
            return;
        }
    }
    appendQuad(handle, v);
}

bool SdlRenderer::drawTurned(const SdlTexture* texture, const SDL_Vertex (&v)[4]) {
    // A parallelogram in both its positions and its picture coordinates: one mapping covers the quad.
    const auto off = [&v](auto coord) {
        return std::abs(coord(v[0]) + coord(v[3]) - coord(v[1]) - coord(v[2]));
    };
    if (!(off([](const SDL_Vertex& p) { return p.position.x; }) <= LEVEL &&
          off([](const SDL_Vertex& p) { return p.position.y; }) <= LEVEL &&
          off([](const SDL_Vertex& p) { return p.tex_coord.x; }) <= 1e-5f &&
          off([](const SDL_Vertex& p) { return p.tex_coord.y; }) <= 1e-5f)) {
        return false;
    }
    const SDL_Color c = v[0].color;
    if (c.a == 0) {
        return true; // nothing to see
    }
    // The pixels whose centres can fall within the quad, where they can be seen.
    const Bounds b = boundsOf(v, 4);
    const int left = toPixel(b.minX), top = toPixel(b.minY);
    const SDL_Rect box{left, top, toPixel(b.maxX) - left, toPixel(b.maxY) - top};
    const SDL_Rect clip = currentClip();
    SDL_Rect visible;
    if (box.w <= 0 || box.h <= 0 || !SDL_IntersectRect(&box, &clip, &visible) || !drawnAgain(visible)) {
        return true;
    }
    flush(); // what was batched before goes first
    clearIfPending();
    PixelRows scratch;
    if (!lockScratch(visible.w, visible.h, scratch)) {
        return false;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture->handle(), nullptr, &pixels, &pitch) != 0) {
        SDL_UnlockTexture(scratch_);
        return false;
    }
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    PictureScaler::Parallelogram shape{};
    for (int i = 0; i < 3; ++i) {
        shape.x[i] = v[i].position.x - static_cast<float>(visible.x);
        shape.y[i] = v[i].position.y - static_cast<float>(visible.y);
        shape.u[i] = v[i].tex_coord.x * tw;
        shape.v[i] = v[i].tex_coord.y * th;
    }
    PictureScaler::sampleTurned(
        {static_cast<std::uint8_t*>(pixels), texture->width(), texture->height(), pitch, scaled_->layout()},
        shape, scratch, c.r, c.g, c.b, c.a);
    SDL_UnlockTexture(texture->handle());
    SDL_UnlockTexture(scratch_);
    const SDL_Rect from{0, 0, visible.w, visible.h};
    counts_.turnedCopies += copy(scratch_, from, visible, blendOr(SDL_BLENDMODE_BLEND)) ? 1 : 0;
    return true;
}

void SdlRenderer::drawInTiles(SDL_Texture* handle, const SDL_Vertex (&v)[4]) {
    const Bounds b = boundsOf(v, 4);
    // Only the squares that can be seen: a huge picture mostly off the screen costs no more than the screen.
    const SDL_Rect clip = currentClip();
    const int left = std::max(toPixel(b.minX) - 1, clip.x),
              right = std::min(toPixel(b.maxX) + 1, clip.x + clip.w);
    const int top = std::max(toPixel(b.minY) - 1, clip.y),
              bottom = std::min(toPixel(b.maxY) + 1, clip.y + clip.h);
    constexpr int T = SOFTWARE_TILE_PIXELS;
    const auto floorTo = [](int p) { return p >= 0 ? p / T * T : -((-p + T - 1) / T) * T; };
    const int triangles[2][3] = {{0, 1, 2}, {1, 3, 2}};
    for (int y = floorTo(top); y < bottom; y += T) {
        for (int x = floorTo(left); x < right; x += T) {
            for (const auto& t : triangles) {
                Polygon p;
                p.count = 3;
                p.v[0] = v[t[0]];
                p.v[1] = v[t[1]];
                p.v[2] = v[t[2]];
                p = clipAgainst(p, true, static_cast<float>(x), false);
                p = clipAgainst(p, true, static_cast<float>(x + T), true);
                p = clipAgainst(p, false, static_cast<float>(y), false);
                p = clipAgainst(p, false, static_cast<float>(y + T), true);
                appendFan(handle, p.v, p.count);
            }
        }
    }
}

void SdlRenderer::appendQuad(SDL_Texture* handle, const SDL_Vertex (&v)[4]) {
    flushShapes();
    if (handle != batchTexture_ && !vertices_.empty()) {
        flushTriangles();
    }
    batchTexture_ = handle;
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), v, v + 4);
    const int quad[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
    indices_.insert(indices_.end(), quad, quad + 6);
}

void SdlRenderer::appendFan(SDL_Texture* handle, const SDL_Vertex* polygon, int count) {
    if (count < 3) {
        return;
    }
    flushShapes();
    if (handle != batchTexture_ && !vertices_.empty()) {
        flushTriangles();
    }
    batchTexture_ = handle;
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), polygon, polygon + count);
    if (count == 3) {
        indices_.insert(indices_.end(), {base, base + 1, base + 2});
        return;
    }
    // Around the middle rather than from a corner: no two triangles of a square tile form a rectangle, which
    // SDL would draw as a copy. The middle's texture position and colour are the corners' average, exact
    // because the polygon lies within one triangle of the quad.
    float x = 0, y = 0, u = 0, w = 0, r = 0, g = 0, bl = 0, a = 0;
    for (int i = 0; i < count; ++i) {
        x += polygon[i].position.x;
        y += polygon[i].position.y;
        u += polygon[i].tex_coord.x;
        w += polygon[i].tex_coord.y;
        r += polygon[i].color.r;
        g += polygon[i].color.g;
        bl += polygon[i].color.b;
        a += polygon[i].color.a;
    }
    const float n = static_cast<float>(count);
    const auto channel = [n](float sum) {
        return static_cast<Uint8>(std::clamp(std::lround(sum / n), 0L, 255L));
    };
    SDL_Vertex middle;
    middle.position = {x / n, y / n};
    middle.tex_coord = {u / n, w / n};
    middle.color = {channel(r), channel(g), channel(bl), channel(a)};
    const int centre = static_cast<int>(vertices_.size());
    vertices_.push_back(middle);
    for (int i = 0; i < count; ++i) {
        indices_.insert(indices_.end(), {centre, base + i, base + (i + 1) % count});
    }
}

void SdlRenderer::flush() {
    flushTriangles();
    flushShapes();
}

void SdlRenderer::flushShapes() {
    if (shapes_.empty()) {
        return;
    }
    clearIfPending();
    const SDL_Rect area = shapes_.bounds(currentClip());
    PixelRows rows;
    if (drawnAgain(area) && lockScratch(area.w, area.h, rows)) {
        const std::vector<SDL_Rect>& parts = shapes_.draw(rows, area.x, area.y);
        SDL_UnlockTexture(scratch_);
        for (const SDL_Rect& part : parts) {
            const SDL_Rect from{part.x - area.x, part.y - area.y, part.w, part.h};
            copy(scratch_, from, part, SDL_BLENDMODE_BLEND);
        }
        ++counts_.shapeBatches;
    }
    shapes_.clear();
}

void SdlRenderer::flushTriangles() {
    if (vertices_.empty()) {
        return;
    }
    clearIfPending();
    // Copies tint their pictures through the texture; triangles carry their colour in their corners.
    if (batchTexture_ != nullptr) {
        SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
        SDL_SetTextureAlphaMod(batchTexture_, 255);
        SDL_SetTextureBlendMode(batchTexture_, blendOr(SDL_BLENDMODE_BLEND));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blendOr(SDL_BLENDMODE_BLEND));
    }
    if (!redrawingChanges_) {
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    } else {
        // Clipped to each changed rectangle in turn: SDL draws the same pixels of a triangle whatever the
        // clip.
        const Bounds b = boundsOf(vertices_.data(), static_cast<int>(vertices_.size()));
        const int left = toPixel(b.minX) - 2, top = toPixel(b.minY) - 2;
        const SDL_Rect place{left, top, toPixel(b.maxX) + 2 - left, toPixel(b.maxY) + 2 - top};
        const SDL_Rect clip = currentClip();
        SDL_Rect within;
        if (SDL_IntersectRect(&place, &clip, &within)) {
            eachChangedPart(within, [&](const SDL_Rect& part) {
                SDL_RenderSetClipRect(renderer_, &part);
                SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(),
                                   static_cast<int>(vertices_.size()), indices_.data(),
                                   static_cast<int>(indices_.size()));
            });
            applyClip();
        }
    }
    ++counts_.triangleCalls;
    counts_.triangles += static_cast<int>(indices_.size() / 3);
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::setBlendMode(BlendMode mode) {
    if (gathering_) {
        Recorded& r = recorded_.emplace_back();
        r.kind = Recorded::Kind::Blend;
        r.mode = mode;
        return;
    }
    setBlendModeNow(mode);
}

void SdlRenderer::setBlendModeNow(BlendMode mode) {
    const bool additive = mode == BlendMode::Add;
    if (additive != additive_) {
        flush(); // what was gathered is drawn the way it was asked for
        additive_ = additive;
    }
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

SDL_Rect SdlRenderer::currentClip() const {
    if (!clips_.empty()) {
        return clips_.back();
    }
    return letterboxed_ ? viewportRect() : SDL_Rect{0, 0, outputWidth_, outputHeight_};
}

SDL_Rect SdlRenderer::clipInPixels(const Rectangle& rect, const SDL_Rect* outer) const {
    const auto pixel = [](double p) { return saturatingCast<int>(p); };
    const int l = pixel(std::floor(offsetX_ + rect.x * scaleX_));
    const int t = pixel(std::floor(offsetY_ + rect.y * scaleY_));
    const int r = pixel(std::ceil(offsetX_ + rect.right() * scaleX_));
    const int b = pixel(std::ceil(offsetY_ + rect.bottom() * scaleY_));
    SDL_Rect clip{l, t, std::max(0, r - l), std::max(0, b - t)};
    if (outer != nullptr) {
        SDL_Rect both;
        if (!SDL_IntersectRect(outer, &clip, &both)) {
            both = {clip.x, clip.y, 0, 0};
        }
        clip = both;
    }
    return clip;
}

void SdlRenderer::pushClipRect(const Rectangle& rect) {
    if (gathering_) {
        Recorded& r = recorded_.emplace_back();
        r.kind = Recorded::Kind::PushClip;
        r.clip = rect;
        ++recordedClips_;
        return;
    }
    pushClipNow(rect);
}

void SdlRenderer::pushClipNow(const Rectangle& rect) {
    flush();
    clearIfPending(); // the stage's area is cleared whole, never through a clip
    clips_.push_back(clipInPixels(rect, clips_.empty() ? nullptr : &clips_.back()));
    applyClip();
}

void SdlRenderer::popClipRect() {
    if (gathering_) {
        if (recordedClips_ == 0) {
            throw std::logic_error("popClipRect without a clip");
        }
        --recordedClips_;
        recorded_.emplace_back().kind = Recorded::Kind::PopClip;
        return;
    }
    popClipNow();
}

void SdlRenderer::popClipNow() {
    flush();
    if (clips_.empty()) {
        throw std::logic_error("popClipRect without a clip");
    }
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::drawRecorded() {
    // Each quad's signature and the pixels it can touch, with the blending and clip it is drawn with.
    changes_.begin(viewportRect(), lastFrameWhole_);
    std::vector<SDL_Rect>& clips = clips_; // walked here as the drawing will walk it, then left empty
    bool additive = false;
    std::uint64_t before = 0;
    for (const Recorded& r : recorded_) {
        switch (r.kind) {
        case Recorded::Kind::Blend:
            additive = r.mode == BlendMode::Add;
            break;
        case Recorded::Kind::PushClip:
            clips.push_back(clipInPixels(r.clip, clips.empty() ? nullptr : &clips.back()));
            break;
        case Recorded::Kind::PopClip:
            clips.pop_back();
            break;
        case Recorded::Kind::Quad: {
            if (std::all_of(std::begin(r.corners), std::end(r.corners),
                            [](const Vertex& c) { return c.a == 0; })) {
                break; // draws nothing
            }
            const SDL_Rect clip = currentClip();
            std::uint64_t h = mixed(r.texture != nullptr ? r.texture->serial() : 0, additive ? 1 : 2);
            h = hashOf(r.corners, sizeof r.corners, h);
            h = hashOf(&clip, sizeof clip, h);
            const Bounds b = boundsOf(r.corners, 4);
            // A margin of two pixels for the rounding of edges and the reach of SDL's triangles.
            const int left = toPixel(offsetX_ + b.minX * scaleX_) - 2,
                      top = toPixel(offsetY_ + b.minY * scaleY_) - 2;
            const SDL_Rect bounds{left, top, toPixel(offsetX_ + b.maxX * scaleX_) + 2 - left,
                                  toPixel(offsetY_ + b.maxY * scaleY_) + 2 - top};
            SDL_Rect shown;
            if (SDL_IntersectRect(&bounds, &clip, &shown)) {
                changes_.add(mixed(h, before), shown);
            }
            before = h;
            break;
        }
        }
    }
    clips.clear();
    changes_.finish();
    redrawingChanges_ = !changes_.all();
    counts_.redrawnPixels = saturatingCast<int>(changes_.pixels());
    counts_.redrawnRects = static_cast<int>(changes_.rects().size());
    for (const Recorded& r : recorded_) {
        switch (r.kind) {
        case Recorded::Kind::Quad:
            drawQuadNow(r.texture, r.corners);
            break;
        case Recorded::Kind::Blend:
            setBlendModeNow(r.mode);
            break;
        case Recorded::Kind::PushClip:
            pushClipNow(r.clip);
            break;
        case Recorded::Kind::PopClip:
            popClipNow();
            break;
        }
    }
    recorded_.clear();
}

template <class Draw> bool SdlRenderer::eachChangedPart(const SDL_Rect& place, Draw&& draw) {
    if (!redrawingChanges_) {
        draw(place);
        return true;
    }
    bool any = false;
    for (const SDL_Rect& changed : changes_.rects()) {
        SDL_Rect part;
        if (SDL_IntersectRect(&place, &changed, &part)) {
            draw(part);
            any = true;
        }
    }
    return any;
}

bool SdlRenderer::copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, SDL_BlendMode mode) {
    PixelRows picture, frame;
    const OwnCopyCheck* own = lockForOwnCopy(texture, from, mode, picture, frame);
    if (own == nullptr) {
        SDL_SetTextureBlendMode(texture, mode);
        return eachChangedPart(to, [&](const SDL_Rect& part) {
            const SDL_Rect source{from.x + part.x - to.x, from.y + part.y - to.y, part.w, part.h};
            SDL_RenderCopy(renderer_, texture, &source, &part);
        });
    }
    // What SDL still has queued lies under this copy.
    SDL_RenderFlush(renderer_);
    const SDL_Rect clip = currentClip();
    const bool any = eachChangedPart(to, [&](const SDL_Rect& part) {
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
        ++counts_.ownParts;
        ownCopy(source, target, mode, own->dropsAlpha);
    });
    SDL_UnlockTexture(texture);
    return any;
}

const SdlRenderer::OwnCopyCheck* SdlRenderer::lockForOwnCopy(SDL_Texture* texture, const SDL_Rect& from,
                                                             SDL_BlendMode mode, PixelRows& picture,
                                                             PixelRows& frame) {
    SDL_Surface* out = frameSurface_;
    if (!ownCopies_ || out == nullptr || (mode != SDL_BLENDMODE_NONE && mode != SDL_BLENDMODE_BLEND) ||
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
    const OwnCopyCheck& check = ownCopyCheck(format, out->format->format, mode);
    if (!check.matchesSdl) {
        return nullptr;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        return nullptr;
    }
    picture = {static_cast<std::uint8_t*>(pixels), w, h, pitch, check.layout};
    frame = {static_cast<std::uint8_t*>(out->pixels), out->w, out->h, out->pitch, check.layout};
    return &check;
}

const SdlRenderer::OwnCopyCheck& SdlRenderer::ownCopyCheck(Uint32 picture, Uint32 frame, SDL_BlendMode mode) {
    for (const OwnCopyCheck& c : ownCopyChecks_) {
        if (c.picture == picture && c.frame == frame && c.mode == mode) {
            return c;
        }
    }
    OwnCopyCheck& c = ownCopyChecks_.emplace_back();
    c.picture = picture;
    c.frame = frame;
    c.mode = mode;
    c.matchesSdl = false;
    SDL_PixelFormat* f = SDL_AllocFormat(picture);
    if (f == nullptr) {
        return c;
    }
    c.layout = {f->Rshift, f->Gshift, f->Bshift, f->Ashift};
    const bool eightBitChannels = f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
                                  (mode == SDL_BLENDMODE_NONE || (f->Amask != 0 && f->Aloss == 0));
    c.dropsAlpha = mode == SDL_BLENDMODE_NONE && f->Amask != 0 && hasUnusedByte(frame);
    SDL_FreeFormat(f);
    c.matchesSdl = eightBitChannels && ownCopyMatchesSdl(picture, frame, mode, c.layout, c.dropsAlpha);
    return c;
}

bool SdlRenderer::fill(const SDL_Rect& place) {
    return eachChangedPart(place, [&](const SDL_Rect& part) { SDL_RenderFillRect(renderer_, &part); });
}

void SdlRenderer::endFrame() {
    if (gathering_) {
        gathering_ = false;
        drawRecorded();
    } else {
        counts_.redrawnPixels = viewport_.width * viewport_.height;
        counts_.redrawnRects = 1;
    }
    flush();
    clearIfPending(); // nothing was drawn
    redrawingChanges_ = false;
    lastFrameWhole_ = gatheredWhole_;
    SDL_RenderFlush(renderer_); // the frame's pixels are complete when it ends, not at the next present
    std::vector<std::uint64_t> gone = std::exchange(*goneTextures_, {});
    if (scaled_) {
        scaled_->forget(std::move(gone));
        scaled_->endFrame();
    }
    countsLastFrame_ = counts_;
}

std::shared_ptr<Texture> SdlRenderer::createTexture(const Bitmap& bitmap) {
    if (bitmap.pixels.size() < static_cast<std::size_t>(std::max(0, bitmap.width)) *
                                   static_cast<std::size_t>(std::max(0, bitmap.height)) * 4) {
        throw std::logic_error("a bitmap with fewer pixels than its size");
    }
    // The software renderer's textures are streaming ones, so that their pixels can be read for scaling
    // (there they are plain memory, locked for free); a GPU keeps its own.
    const Uint32 format = software_ ? textureFormat_ : Uint32{SDL_PIXELFORMAT_RGBA32};
    SDL_Texture* t = SDL_CreateTexture(renderer_, format,
                                       software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                       bitmap.width, bitmap.height);
    if (t == nullptr) {
        throw std::runtime_error(std::string("cannot create a texture: ") + SDL_GetError());
    }
    if (software_) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
            const std::string error = SDL_GetError();
            SDL_DestroyTexture(t);
            throw std::runtime_error("cannot fill a texture: " + error);
        }
        SDL_ConvertPixels(bitmap.width, bitmap.height, SDL_PIXELFORMAT_RGBA32, bitmap.pixels.data(),
                          bitmap.width * 4, format, pixels, pitch);
        SDL_UnlockTexture(t);
    } else {
        SDL_UpdateTexture(t, nullptr, bitmap.pixels.data(), bitmap.width * 4);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(t, bitmap.width, bitmap.height, nextTextureSerial_++, goneTextures_);
}

// A streaming texture of the software renderer, locked: its pixels are the texture's own memory.
class SdlRenderer::SdlTextureBeingDrawn : public TextureBeingDrawn {
public:
    SdlTextureBeingDrawn(SDL_Texture* texture, const PixelRows& pixels) : texture_(texture) {
        pixels_ = pixels;
    }
    ~SdlTextureBeingDrawn() override {
        if (texture_ != nullptr) {
            SDL_DestroyTexture(texture_);
        }
    }
    SdlTextureBeingDrawn(const SdlTextureBeingDrawn&) = delete;
    SdlTextureBeingDrawn& operator=(const SdlTextureBeingDrawn&) = delete;
    // Unlocks the texture and hands it over.
    SDL_Texture* finish() {
        SDL_UnlockTexture(texture_);
        return std::exchange(texture_, nullptr);
    }

private:
    SDL_Texture* texture_;
};

std::unique_ptr<TextureBeingDrawn> SdlRenderer::createTextureForDrawing(int w, int h) {
    if (!software_) {
        return Renderer::createTextureForDrawing(w, h);
    }
    w = std::max(0, w);
    h = std::max(0, h);
    // SDL makes the texture transparent black; its memory is drawn into where it lies.
    SDL_Texture* t = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (t == nullptr) {
        throw std::runtime_error(std::string("cannot create a texture: ") + SDL_GetError());
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        const std::string error = SDL_GetError();
        SDL_DestroyTexture(t);
        throw std::runtime_error("cannot fill a texture: " + error);
    }
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    SDL_PixelFormatEnumToMasks(textureFormat_, &bpp, &r, &g, &b, &a);
    const auto shift = [](Uint32 mask) { return mask == 0 ? 24 : std::countr_zero(mask); };
    return std::make_unique<SdlTextureBeingDrawn>(
        t,
        PixelRows{static_cast<std::uint8_t*>(pixels), w, h, pitch, {shift(r), shift(g), shift(b), shift(a)}});
}

std::shared_ptr<Texture> SdlRenderer::finishTexture(std::unique_ptr<TextureBeingDrawn> drawn) {
    if (!software_) {
        return Renderer::finishTexture(std::move(drawn));
    }
    auto& ours = static_cast<SdlTextureBeingDrawn&>(*drawn);
    const int w = ours.pixels().width, h = ours.pixels().height;
    SDL_Texture* t = ours.finish();
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_shared<SdlTexture>(t, w, h, nextTextureSerial_++, goneTextures_);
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
    if (gathering_) {
        // Read before the frame ends: what it drew so far is drawn now, whole, and the rest of the frame as
        // it comes; the next frame is drawn whole too, having no full account of this one to compare with.
        gathering_ = false;
        gatheredWhole_ = false;
        lastFrameWhole_ = false;
        drawRecorded();
        redrawingChanges_ = false;
    }
    flush();
    clearIfPending();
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
