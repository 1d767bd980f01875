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

// The straight value of a colour channel `c` premultiplied by alpha `a` (0 < a < 255): c × 255 ÷ a,
// rounded, at most 255; indexed [a][c]. Rows 0 and 255 leave the channel as it is.
struct StraightChannels {
    std::uint8_t value[256][256];
    StraightChannels() {
        for (unsigned a = 0; a < 256; ++a) {
            for (unsigned c = 0; c < 256; ++c) {
                value[a][c] = static_cast<std::uint8_t>(
                    a == 0 || a == 255 ? c : std::min<unsigned>(255, (c * 255 + a / 2) / a));
            }
        }
    }
};

const StraightChannels& straightChannels() {
    static const StraightChannels table;
    return table;
}

// One row of premultiplied native 0xAARRGGBB words to straight pixels in `layout`. The channels are moved
// into place first (where `layout` is not that one), over the whole row in one simple loop the compiler
// turns into vector instructions; the pixels neither opaque nor fully transparent (the edges of shapes,
// mostly) are then divided by their alpha, while the row is still in the cache. A pixel of all zeros is
// transparent black in every layout.
RowKind straightenRow(std::uint8_t* row, int width, const PixelLayout& layout) {
    const unsigned rShift = static_cast<unsigned>(layout.rShift),
                   gShift = static_cast<unsigned>(layout.gShift),
                   bShift = static_cast<unsigned>(layout.bShift),
                   aShift = static_cast<unsigned>(layout.aShift);
    std::uint32_t lowestAlpha = 255, anyAlpha = 0, anyPartial = 0;
    const auto look = [&](std::uint32_t a) {
        lowestAlpha = std::min(lowestAlpha, a);
        anyAlpha |= a;
        anyPartial |= static_cast<std::uint32_t>(a - 1 < 254); // 0 < a < 255
    };
    if (rShift == 16 && gShift == 8 && bShift == 0 && aShift == 24) {
        // The rasterizer's own layout (a desktop window's frame): nothing to move, only to look at.
        for (int x = 0; x < width; ++x) {
            std::uint32_t p;
            std::memcpy(&p, row + static_cast<std::size_t>(x) * 4, 4);
            look(p >> 24);
        }
    } else {
        for (int x = 0; x < width; ++x) {
            std::uint32_t p;
            std::memcpy(&p, row + static_cast<std::size_t>(x) * 4, 4);
            const std::uint32_t a = p >> 24;
            look(a);
            p = ((p >> 16) & 0xff) << rShift | ((p >> 8) & 0xff) << gShift | (p & 0xff) << bShift |
                a << aShift;
            std::memcpy(row + static_cast<std::size_t>(x) * 4, &p, 4);
        }
    }
    if (anyPartial != 0) {
        const StraightChannels& straight = straightChannels();
        for (int x = 0; x < width; ++x) {
            std::uint32_t p;
            std::memcpy(&p, row + static_cast<std::size_t>(x) * 4, 4);
            const std::uint32_t a = (p >> aShift) & 0xff;
            if (a - 1 >= 254) {
                continue;
            }
            const std::uint8_t* column = straight.value[a];
            p = std::uint32_t{column[(p >> rShift) & 0xff]} << rShift |
                std::uint32_t{column[(p >> gShift) & 0xff]} << gShift |
                std::uint32_t{column[(p >> bShift) & 0xff]} << bShift | a << aShift;
            std::memcpy(row + static_cast<std::size_t>(x) * 4, &p, 4);
        }
    }
    return {anyAlpha != 0, lowestAlpha == 255};
}

// Gives the transparent pixels of `row` next to visible ones their neighbours' colour. `alphaMask` picks the
// alpha byte out of a pixel read as a 32-bit word.
void bleedRow(const std::uint8_t* above, std::uint8_t* row, const std::uint8_t* below, int width, int alpha,
              std::uint32_t alphaMask) {
    // Whether anything in the column of three pixels at x is visible; a missing row above or below counts
    // as the row itself, which changes nothing in that question.
    const std::uint8_t* up = above != nullptr ? above : row;
    const std::uint8_t* down = below != nullptr ? below : row;
    const auto word = [](const std::uint8_t* line, int x) {
        std::uint32_t w;
        std::memcpy(&w, line + static_cast<std::size_t>(x) * 4, 4);
        return w;
    };
    const auto column = [&](int x) { return (word(up, x) | word(row, x) | word(down, x)) & alphaMask; };
    // A block of pixels is passed over at a glance when none of it is transparent, or when nothing around it
    // is visible (most of a picture's rows are one or the other); bled pixels stay transparent and so never
    // count as visible themselves.
    constexpr int BLOCK = 16;
    for (int x0 = 0; x0 < width; x0 += BLOCK) {
        const int x1 = std::min(width, x0 + BLOCK);
        std::uint32_t around = 0, anyTransparent = 0;
        for (int x = std::max(0, x0 - 1); x < std::min(width, x1 + 1); ++x) {
            around |= column(x);
        }
        for (int x = x0; x < x1; ++x) {
            anyTransparent |= static_cast<std::uint32_t>((word(row, x) & alphaMask) == 0);
        }
        if (around == 0 || anyTransparent == 0) {
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            if ((word(row, x) & alphaMask) != 0) {
                continue;
            }
            const std::uint32_t near =
                (x > 0 ? column(x - 1) : 0) | column(x) | (x + 1 < width ? column(x + 1) : 0);
            if (near != 0) {
                bleedPixel(above, row, below, x, width, alpha, row + static_cast<std::size_t>(x) * 4);
            }
        }
    }
}

} // namespace

PixelRows Bitmap::rows() {
    constexpr bool little = std::endian::native == std::endian::little;
    return {pixels.data(), width, height, width * 4,
            little ? PixelLayout{0, 8, 16, 24} : PixelLayout{24, 16, 8, 0}};
}

void Bitmap::straightenAndBleed() {
    engine::straightenAndBleed(rows());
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
        bleedRow(rowAt(y - 1), rowAt(y), rowAt(y + 1), width, alpha, alphaWord);
    }
}

} // namespace engine
