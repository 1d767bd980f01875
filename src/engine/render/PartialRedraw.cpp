#include "engine/render/PartialRedraw.h"

#include <cstring>
#include <stdexcept>
#include <string_view>

namespace engine {

namespace {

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

} // namespace

bool PartialRedraw::windowKeepsPixels() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return false;
    }
    const std::string_view d = driver;
    // A web page's frame is SDL's own memory too, copied whole onto the canvas at each present.
    return d == "x11" || d == "windows" || d == "cocoa" || d == "offscreen" || d == "dummy" ||
           d == "emscripten";
}

void PartialRedraw::beginFrame(const SDL_Surface* windowSurface) {
    lastFrameWhole_ = lastFrameWhole_ && windowSurface == windowSurface_;
    windowSurface_ = windowSurface;
    gathering_ = on_;
    gatheredWhole_ = gathering_;
    recorded_.clear();
    recordedClips_ = 0;
    if (!gathering_) {
        lastFrameWhole_ = false;
    }
}

void PartialRedraw::addPopClip() {
    if (recordedClips_ == 0) {
        throw std::logic_error("popClipRect without a clip");
    }
    --recordedClips_;
    recorded_.emplace_back().kind = Recorded::Kind::PopClip;
}

void PartialRedraw::findChanges(const QuadShape::Placement& place) {
    using QuadShape::toPixel;
    // Each quad's signature and the pixels it can touch, with the blending and clip it is drawn with (the
    // clips walked as the drawing will walk them, and left empty).
    changes_.begin(place.stage, lastFrameWhole_);
    bool additive = false;
    std::uint64_t before = 0;
    for (const Recorded& r : recorded_) {
        switch (r.kind) {
        case Recorded::Kind::Blend:
            additive = r.mode == BlendMode::Add;
            break;
        case Recorded::Kind::PushClip:
            clips_.push_back(place.clipInPixels(r.clip, clips_.empty() ? nullptr : &clips_.back()));
            break;
        case Recorded::Kind::PopClip:
            clips_.pop_back();
            break;
        case Recorded::Kind::Quad: {
            if (std::all_of(std::begin(r.corners), std::end(r.corners),
                            [](const Vertex& c) { return c.a == 0; })) {
                break; // draws nothing
            }
            const SDL_Rect clip = clips_.empty() ? place.unclipped : clips_.back();
            std::uint64_t h = mixed(r.texture != nullptr ? r.texture->serial() : 0, additive ? 1 : 2);
            h = hashOf(r.corners, sizeof r.corners, h);
            h = hashOf(&clip, sizeof clip, h);
            const QuadShape::Bounds b = QuadShape::boundsOf(r.corners, 4);
            // A margin of two pixels for the rounding of edges and the reach of SDL's triangles.
            const int left = toPixel(place.offsetX + b.minX * place.scaleX) - 2,
                      top = toPixel(place.offsetY + b.minY * place.scaleY) - 2;
            const SDL_Rect bounds{left, top, toPixel(place.offsetX + b.maxX * place.scaleX) + 2 - left,
                                  toPixel(place.offsetY + b.maxY * place.scaleY) + 2 - top};
            SDL_Rect shown;
            if (SDL_IntersectRect(&bounds, &clip, &shown)) {
                changes_.add(mixed(h, before), shown);
            }
            before = h;
            break;
        }
        }
    }
    clips_.clear();
    changes_.finish();
    redrawingChanges_ = !changes_.all();
}

} // namespace engine
