/*
 * Gathers small single-coloured quads and rasterises them on the processor into one 32-bit
 * picture. Adding a quad stores it and widens a running box, from which the touched output
 * rectangle is worked out. Drawing finds the pixels each quad can reach, sorts the quads into
 * bands of rows, clears only the reached width of each band and lays the quads there in the order
 * they were added. The row drawing counts on that clearing, since a pixel of value 0 means "not
 * drawn on yet". Drawing leaves the quads in place, so the batch has to be cleared before the next
 * set is gathered.
 */
#include "engine/render/FlatShapeBatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// A premultiplied channel `c` at alpha `a` back to straight alpha, rounded: [a * 256 + c]. The division
// where squares of the glitter overlap, looked up instead of divided for every pixel.
const std::array<std::uint8_t, 256 * 256>& straightTable() {
    // Built once, on the first call, and shared by all batches afterwards.
    static const std::array<std::uint8_t, 256 * 256> table = [] {
        std::array<std::uint8_t, 256 * 256> t{};
        // Starts at 1 to avoid dividing by zero; the row for alpha 0 stays all zero.
        for (std::uint32_t a = 1; a < 256; ++a) {
            for (std::uint32_t c = 0; c < 256; ++c) {
                // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives (16320 + 64) / 128 =
                // 128. A c above a would pass 255, hence the cap.
                t[a * 256 + c] =
                    static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
            }
        }
        return t;
    }();
    return table;
}

} // namespace

// Only the extent counts, not the position; a quad exactly LARGEST_PIXELS wide or high still fits.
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
    // The first quad restarts the box from its own corner. Without this the extremes of an earlier
    // set, which clear() leaves behind, would stay in it.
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
        // Limited before the cast, because converting a float beyond int's range is undefined; the
        // limit also keeps the widths below from overflowing.
        constexpr float FAR = 1 << 24;
        return static_cast<int>(std::clamp(v, -FAR, FAR));
    };
    SDL_Rect box{pixel(std::floor(minX_)), pixel(std::floor(minY_)), 0, 0};
    // Rounded outwards with one column to spare: 10.2 to 13.7 gives x = 10 and w = 14 - 10 + 1 =
    // 5.
    box.w = pixel(std::ceil(maxX_)) - box.x + 1;
    box.h = pixel(std::ceil(maxY_)) - box.y + 1;
    SDL_Rect visible;
    if (!SDL_IntersectRect(&box, &clip, &visible)) {
        return {0, 0, 0, 0};
    }
    return visible;
}

FlatShapeBatch::Span FlatShapeBatch::spanOf(const FlatQuad& q, const PixelRows& target, int originX,
                                            int originY) {
    float top = q.corners[0].y, bottom = top, left = q.corners[0].x, right = left;
    for (const SDL_FPoint& p : q.corners) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    const auto pixel = [](float v, int origin, int size) {
        // The first pixel whose centre is at or past v. Used for both ends it gives a half-open
        // range: 10.2 to 13.5 gives 10 up to but not including 13. A quad wholly off the target
        // has both ends clamped to the same value, so its range is empty.
        return std::clamp(static_cast<int>(std::clamp(std::ceil(v - 0.5f), -1e7f, 1e7f)) - origin, 0, size);
    };
    return Span{pixel(top, originY, target.height), pixel(bottom, originY, target.height),
                pixel(left, originX, target.width), pixel(right, originX, target.width)};
}

// The returned list is a member that the next call refills, so it has to be used before then.
const std::vector<SDL_Rect>& FlatShapeBatch::draw(const PixelRows& target, int originX, int originY) {
    parts_.clear();
    if (target.width <= 0 || target.height <= 0) {
        return parts_;
    }
    // Band by band: how far the quads reach in it (only that much is cleared and copied) and which quads
    // reach into it, in the order they came. A band's pixels stay in the processor's cache while all its
    // quads are laid over each other.
    const std::size_t bands = static_cast<std::size_t>((target.height + BAND_ROWS - 1) / BAND_ROWS);
    spans_.resize(quads_.size());
    // Left starts at the full width and right at 0, so a band no quad reaches keeps right <= left
    // and is skipped below.
    bandLeft_.assign(bands, target.width);
    bandRight_.assign(bands, 0);
    bandStart_.assign(bands + 1, 0);
    // First band and one past the last: rows 10 up to 33 give bands 0 to 3, that is 0, 1 and 2.
    // The span must not be empty, or endRow - 1 would point before it.
    const auto bandsOf = [](const Span& s) {
        return std::pair<std::size_t, std::size_t>(static_cast<std::size_t>(s.firstRow / BAND_ROWS),
                                                   static_cast<std::size_t>((s.endRow - 1) / BAND_ROWS + 1));
    };
    for (std::size_t i = 0; i < quads_.size(); ++i) {
        Span& s = spans_[i];
        s = spanOf(quads_[i], target, originX, originY);
        if (s.endRow <= s.firstRow || s.endColumn <= s.firstColumn) {
            // The second pass tests rows only, so a span empty in its columns has to be made empty
            // in its rows too. Both passes must skip the same quads, or the counts would not match
            // the slots filled.
            s.endRow = s.firstRow; // draws nothing
            continue;
        }
        const auto [first, end] = bandsOf(s);
        for (std::size_t b = first; b < end; ++b) {
            bandLeft_[b] = std::min(bandLeft_[b], s.firstColumn);
            bandRight_[b] = std::max(bandRight_[b], s.endColumn);
            ++bandStart_[b + 1];
        }
    }
    // Counts were stored one place up, so the running sum turns them into start positions: 2, 0
    // and 3 quads give 0, 2, 2, 5. Band b then owns the entries from bandStart_[b] up to
    // bandStart_[b + 1].
    for (std::size_t b = 0; b < bands; ++b) {
        bandStart_[b + 1] += bandStart_[b];
    }
    bandQuads_.resize(bandStart_[bands]);
    // A write position for each band, kept apart because bandStart_ is still needed for reading.
    bandFill_.assign(bandStart_.begin(), bandStart_.end() - 1);
    // Going through the quads in order keeps each band's list in that order, on which the result
    // of overlaps depends.
    for (std::size_t i = 0; i < quads_.size(); ++i) {
        if (spans_[i].endRow <= spans_[i].firstRow) {
            continue;
        }
        const auto [first, end] = bandsOf(spans_[i]);
        for (std::size_t b = first; b < end; ++b) {
            bandQuads_[bandFill_[b]++] = i;
        }
    }
    for (std::size_t b = 0; b < bands; ++b) {
        const int left = bandLeft_[b], right = bandRight_[b];
        if (right <= left) {
            continue;
        }
        const int top = static_cast<int>(b) * BAND_ROWS, end = std::min(top + BAND_ROWS, target.height);
        for (int y = top; y < end; ++y) {
            std::memset(target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch) +
                            static_cast<std::size_t>(left) * 4,
                        0, static_cast<std::size_t>(right - left) * 4);
        }
        parts_.push_back({originX + left, originY + top, right - left, end - top});
        for (std::size_t k = bandStart_[b]; k < bandStart_[b + 1]; ++k) {
            const std::size_t i = bandQuads_[k];
            const Span& s = spans_[i];
            drawRows(quads_[i], s, std::max(s.firstRow, top), std::min(s.endRow, end), target, originX,
                     originY);
        }
    }
    return parts_;
}

// Draws the part of one quad within the given rows, which must lie in its span and be cleared
// already. Rows count from the target's top, corners are in output pixels.
void FlatShapeBatch::drawRows(const FlatQuad& q, const Span& s, int firstRow, int endRow,
                              const PixelRows& target, int originX, int originY) {
    const PixelLayout& l = target.layout;
    const std::uint8_t* straight = straightTable().data();
    // Laid "over" what the quads before it drew, kept in straight alpha: a pixel no quad has touched yet
    // (most of them) simply takes the quad's colour; where quads overlap, the two are composited in
    // premultiplied alpha and turned back.
    const std::uint32_t sa = q.color.a;
    const std::uint32_t keep = 255 - sa;
    const std::uint32_t plain = static_cast<std::uint32_t>(q.color.r) << l.rShift |
                                static_cast<std::uint32_t>(q.color.g) << l.gShift |
                                static_cast<std::uint32_t>(q.color.b) << l.bShift | sa << l.aShift;
    const auto premultiplied = [sa](Uint8 c) { return (c * sa + 127) / 255; };
    const std::uint32_t sr = premultiplied(q.color.r), sg = premultiplied(q.color.g),
                        sb = premultiplied(q.color.b);
    // The four edges, each from its upper end, with how far it runs along x per row.
    struct Edge {
        float top, bottom, x, slope;
    };
    Edge edges[4];
    int edgeCount = 0;
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint& a = q.corners[i];
        const SDL_FPoint& b = q.corners[(i + 1) % 4];
        // Skipping it also keeps the slope from dividing by zero.
        if (a.y != b.y) { // a level edge crosses no row's centre
            const SDL_FPoint& upper = a.y < b.y ? a : b;
            const SDL_FPoint& lower = a.y < b.y ? b : a;
            edges[edgeCount++] = {upper.y, lower.y, upper.x, (lower.x - upper.x) / (lower.y - upper.y)};
        }
    }
    for (int y = firstRow; y < endRow; ++y) {
        // The pixels of this row whose centres lie within the quad.
        const float centre = static_cast<float>(originY + y) + 0.5f;
        // Starts inside out, so a row that no edge crosses fails the test below before these huge
        // values are cast to int.
        float left = 1e30f, right = -1e30f;
        for (int i = 0; i < edgeCount; ++i) {
            const Edge& e = edges[i];
            // The lower end is left out, so where one edge ends and the next goes on downwards,
            // the corner counts once.
            if (e.top <= centre && centre < e.bottom) {
                // An edge from (10, 20) to (14, 28) has slope 0.5; at centre 21.5 it gives x =
                // 10.75, and the first pixel as a left side is 11.
                const float x = e.x + (centre - e.top) * e.slope;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (right <= left) {
            continue;
        }
        // Held within the span, so float rounding along an edge cannot lead outside the target or
        // the width cleared for the band.
        const int x0 = std::max(s.firstColumn, static_cast<int>(std::ceil(left - 0.5f)) - originX);
        const int x1 = std::min(s.endColumn, static_cast<int>(std::ceil(right - 0.5f)) - originX);
        std::uint8_t* p = target.pixels +
                          static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch) +
                          static_cast<std::size_t>(std::max(0, x0)) * 4;
        for (int x = x0; x < x1; ++x, p += 4) {
            std::uint32_t d;
            std::memcpy(&d, p, 4);
            // An opaque quad hides what is under it, so it takes the plain path as an untouched
            // pixel does.
            if (d != 0 && sa != 255) {
                // The part of what lies under that still shows, out of 255.
                const std::uint32_t under = (((d >> l.aShift) & 0xff) * keep + 127) / 255;
                const std::uint32_t a = sa + under;
                const std::uint8_t* toStraight = straight + a * 256;
                const auto over = [&](std::uint32_t c, int shift) {
                    // Scaling by under premultiplies the old straight channel and fades it in one
                    // step. In the example above, red 255 (sr = 128) over red 0 sums to 128, which
                    // the table's row 192 turns back into 170.
                    const std::uint32_t sum = c + (((d >> shift) & 0xff) * under + 127) / 255;
                    return static_cast<std::uint32_t>(toStraight[std::min<std::uint32_t>(sum, 255)]) << shift;
                };
                d = over(sr, l.rShift) | over(sg, l.gShift) | over(sb, l.bShift) | a << l.aShift;
            } else {
                d = plain;
            }
            std::memcpy(p, &d, 4);
        }
    }
}

} // namespace engine
