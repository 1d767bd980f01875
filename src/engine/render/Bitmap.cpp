#include "engine/render/Bitmap.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace engine {

void Bitmap::fill(std::uint32_t rgb, std::uint8_t alpha) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        pixels[i] = static_cast<std::uint8_t>((rgb >> 16) & 0xff);
        pixels[i + 1] = static_cast<std::uint8_t>((rgb >> 8) & 0xff);
        pixels[i + 2] = static_cast<std::uint8_t>(rgb & 0xff);
        pixels[i + 3] = alpha;
    }
}

namespace {

// The average colour of the visible pixels around (x, y) given as three rows (any of them may be missing),
// written into `out`; nothing when none is visible. The colour channels are the three bytes of a pixel other
// than its alpha byte (`alpha`), averaged each by itself whatever their order.
void bleedPixel(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below, int x,
                int width, int alpha, std::uint8_t* out) {
    unsigned sum[4] = {0, 0, 0, 0};
    unsigned n = 0;
    for (const std::uint8_t* line : {above, row, below}) {
        if (line == nullptr) {
            continue;
        }
        for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
            const std::uint8_t* p = line + static_cast<std::size_t>(nx) * 4;
            if (p[alpha] == 0) {
                continue;
            }
            sum[0] += p[0];
            sum[1] += p[1];
            sum[2] += p[2];
            sum[3] += p[3];
            ++n;
        }
    }
    if (n != 0) {
        for (int c = 0; c < 4; ++c) {
            if (c != alpha) {
                out[c] = static_cast<std::uint8_t>(sum[c] / n);
            }
        }
    }
}

// What a row holds after straightening, so that bleeding passes over rows with nothing to do.
struct RowKind {
    bool anyVisible = false;
    bool allOpaque = true;
};

// One row of premultiplied native 0xAARRGGBB words to straight pixels in `layout`. A pixel of all zeros is
// transparent black in every layout and stays as it is.
RowKind straightenRow(std::uint8_t* row, int width, const PixelLayout& layout) {
    RowKind kind;
    for (int x = 0; x < width; ++x, row += 4) {
        std::uint32_t p;
        std::memcpy(&p, row, 4);
        const std::uint32_t a = p >> 24;
        kind.allOpaque = kind.allOpaque && a == 255;
        if (p == 0) {
            continue;
        }
        kind.anyVisible = kind.anyVisible || a != 0;
        std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        if (a != 0 && a != 255) {
            r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
            g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
            b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
        }
        p = r << layout.rShift | g << layout.gShift | b << layout.bShift | a << layout.aShift;
        std::memcpy(row, &p, 4);
    }
    return kind;
}

// Gives the transparent pixels of `row` next to visible ones their neighbours' colour.
void bleedRow(const std::uint8_t* above, std::uint8_t* row, const std::uint8_t* below, int width, int alpha) {
    // How many of the three pixels in each column around this row are visible, so that a transparent pixel
    // in a transparent neighbourhood (most of them) is passed over at a glance.
    const auto visibleIn = [&](int x) {
        const std::size_t a = static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(alpha);
        return (above != nullptr && above[a] != 0) + (row[a] != 0) + (below != nullptr && below[a] != 0);
    };
    int left = 0, here = visibleIn(0);
    for (int x = 0; x < width; ++x) {
        const int right = x + 1 < width ? visibleIn(x + 1) : 0;
        // `here` was counted before this row's left neighbour was bled; bled pixels stay transparent.
        if (row[static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(alpha)] == 0 &&
            left + here + right != 0) {
            bleedPixel(above, row, below, x, width, alpha, row + static_cast<std::size_t>(x) * 4);
        }
        left = here;
        here = right;
    }
}

} // namespace

void Bitmap::straightenAndBleed() {
    constexpr bool little = std::endian::native == std::endian::little;
    engine::straightenAndBleed({pixels.data(), width, height, width * 4,
                                little ? PixelLayout{0, 8, 16, 24} : PixelLayout{24, 16, 8, 0}});
}

void straightenAndBleed(const PixelRows& rows) {
    const int width = rows.width, height = rows.height;
    if (width <= 0 || height <= 0) {
        return;
    }
    const std::size_t stride = static_cast<std::size_t>(rows.pitch);
    const auto rowAt = [&](int y) {
        return y < 0 || y >= height ? nullptr : rows.pixels + static_cast<std::size_t>(y) * stride;
    };
    // Which byte of a pixel in memory holds its alpha.
    const std::uint32_t alphaWord = std::uint32_t{0xff} << rows.layout.aShift;
    std::uint8_t alphaBytes[4];
    std::memcpy(alphaBytes, &alphaWord, 4);
    const int alpha = static_cast<int>(std::find(alphaBytes, alphaBytes + 4, 0xff) - alphaBytes);
    // Straightening runs one row ahead of bleeding, so a pixel is bled from straight neighbours. Bled pixels
    // keep alpha 0 and so never count as visible neighbours themselves. A row wholly opaque, or with nothing
    // visible in it or beside it, has nothing to bleed.
    RowKind above{}, here = straightenRow(rowAt(0), width, rows.layout), below{};
    for (int y = 0; y < height; ++y) {
        below = y + 1 < height ? straightenRow(rowAt(y + 1), width, rows.layout) : RowKind{};
        const bool nothingToBleed =
            here.allOpaque || !(above.anyVisible || here.anyVisible || below.anyVisible);
        above = here;
        here = below;
        if (nothingToBleed) {
            continue;
        }
        bleedRow(rowAt(y - 1), rowAt(y), rowAt(y + 1), width, alpha);
    }
}

} // namespace engine
