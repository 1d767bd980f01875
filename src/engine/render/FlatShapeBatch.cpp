#include "engine/render/FlatShapeBatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// A premultiplied channel `c` at alpha `a` back to straight alpha, rounded: [a * 256 + c]. The division
// in the glitter's last pass, looked up instead of divided for every pixel.
const std::array<std::uint8_t, 256 * 256>& straightTable() {
    static const std::array<std::uint8_t, 256 * 256> table = [] {
        std::array<std::uint8_t, 256 * 256> t{};
        for (std::uint32_t a = 1; a < 256; ++a) {
            for (std::uint32_t c = 0; c < 256; ++c) {
                t[a * 256 + c] =
                    static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            }
        }
        return t;
    }();
    return table;
}

} // namespace

bool FlatShapeBatch::fits(const SDL_Vertex (&v)[4]) {
    float minX = v[0].position.x, maxX = minX, minY = v[0].position.y, maxY = minY;
    for (const SDL_Vertex& p : v) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
        minY = std::min(minY, p.position.y);
        maxY = std::max(maxY, p.position.y);
    }
    return maxX - minX <= LARGEST_PIXELS && maxY - minY <= LARGEST_PIXELS; // false for NaN too
}

void FlatShapeBatch::add(const SDL_Vertex (&v)[4]) {
    // Corners 0, 1, 3, 2 go round the quad.
    const FlatQuad q{{v[0].position, v[1].position, v[3].position, v[2].position}, v[0].color};
    if (quads_.empty()) {
        minX_ = maxX_ = q.corners[0].x;
        minY_ = maxY_ = q.corners[0].y;
    }
    for (const SDL_FPoint& p : q.corners) {
        minX_ = std::min(minX_, p.x);
        maxX_ = std::max(maxX_, p.x);
        minY_ = std::min(minY_, p.y);
        maxY_ = std::max(maxY_, p.y);
    }
    quads_.push_back(q);
}

void FlatShapeBatch::clear() {
    quads_.clear();
}

SDL_Rect FlatShapeBatch::bounds(const SDL_Rect& clip) const {
    if (quads_.empty()) {
        return {0, 0, 0, 0};
    }
    const auto pixel = [](float v) {
        constexpr float FAR = 1 << 24;
        return static_cast<int>(std::clamp(v, -FAR, FAR));
    };
    SDL_Rect box{pixel(std::floor(minX_)), pixel(std::floor(minY_)), 0, 0};
    box.w = pixel(std::ceil(maxX_)) - box.x + 1;
    box.h = pixel(std::ceil(maxY_)) - box.y + 1;
    SDL_Rect visible;
    if (!SDL_IntersectRect(&box, &clip, &visible)) {
        return {0, 0, 0, 0};
    }
    return visible;
}

void FlatShapeBatch::draw(const PixelRows& target, int originX, int originY) const {
    const PixelLayout& l = target.layout;
    for (int y = 0; y < target.height; ++y) {
        std::memset(target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch), 0,
                    static_cast<std::size_t>(target.width) * 4);
    }
    // Composited in premultiplied alpha (colour already times alpha), "over" one after another.
    for (const FlatQuad& q : quads_) {
        if (q.color.a == 0) {
            continue;
        }
        const auto premultiplied = [&q](Uint8 c) {
            return static_cast<std::uint32_t>((c * q.color.a + 127) / 255);
        };
        const std::uint32_t sr = premultiplied(q.color.r), sg = premultiplied(q.color.g),
                            sb = premultiplied(q.color.b), sa = q.color.a;
        const std::uint32_t keep = 255 - sa;
        float top = q.corners[0].y, bottom = top;
        for (const SDL_FPoint& p : q.corners) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        // Rows whose pixel centres lie within the quad, and in each the pixels whose centres do.
        const int firstRow = std::max(0, static_cast<int>(std::ceil(top - 0.5f)) - originY);
        const int endRow = std::min(target.height, static_cast<int>(std::ceil(bottom - 0.5f)) - originY);
        for (int y = firstRow; y < endRow; ++y) {
            const float centre = static_cast<float>(originY + y) + 0.5f;
            float left = 1e30f, right = -1e30f;
            for (int i = 0; i < 4; ++i) {
                const SDL_FPoint& a = q.corners[i];
                const SDL_FPoint& b = q.corners[(i + 1) % 4];
                if ((a.y <= centre && centre < b.y) || (b.y <= centre && centre < a.y)) {
                    const float x = a.x + (centre - a.y) * (b.x - a.x) / (b.y - a.y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            if (right <= left) {
                continue;
            }
            const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)) - originX);
            const int x1 = std::min(target.width, static_cast<int>(std::ceil(right - 0.5f)) - originX);
            std::uint8_t* p = target.pixels +
                              static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch) +
                              static_cast<std::size_t>(std::max(0, x0)) * 4;
            for (int x = x0; x < x1; ++x, p += 4) {
                std::uint32_t d;
                std::memcpy(&d, p, 4);
                const auto over = [&](std::uint32_t s, int shift) {
                    const std::uint32_t c = (d >> shift) & 0xff;
                    return std::min<std::uint32_t>(255, s + (c * keep + 127) / 255) << shift;
                };
                d = over(sr, l.rShift) | over(sg, l.gShift) | over(sb, l.bShift) | over(sa, l.aShift);
                std::memcpy(p, &d, 4);
            }
        }
    }
    // Back to straight alpha for SDL's blending.
    for (int y = 0; y < target.height; ++y) {
        std::uint8_t* p =
            target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch);
        for (int x = 0; x < target.width; ++x, p += 4) {
            std::uint32_t d;
            std::memcpy(&d, p, 4);
            const std::uint32_t a = (d >> l.aShift) & 0xff;
            if (a == 0 || a == 255) {
                continue;
            }
            const std::uint8_t* toStraight = straightTable().data() + a * 256;
            const auto straight = [&](int shift) {
                return static_cast<std::uint32_t>(toStraight[(d >> shift) & 0xff]) << shift;
            };
            d = straight(l.rShift) | straight(l.gShift) | straight(l.bShift) | a << l.aShift;
            std::memcpy(p, &d, 4);
        }
    }
}

} // namespace engine
