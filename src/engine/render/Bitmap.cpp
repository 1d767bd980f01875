#include "engine/render/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace engine {

void Bitmap::reset(int w, int h) {
    width = std::max(0, w);
    height = std::max(0, h);
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (bytes > pixels.capacity()) {
        Pixels().swap(pixels); // the old memory goes before the new comes, zeroed
        Pixels(bytes).swap(pixels);
        return;
    }
    pixels.resize(bytes);
    if (bytes != 0) {
        std::memset(pixels.data(), 0, bytes);
    }
}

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
// written into `out`; nothing when none is visible.
void bleedPixel(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below, int x,
                int width, std::uint8_t* out) {
    unsigned r = 0, g = 0, b = 0, n = 0;
    for (const std::uint8_t* line : {above, row, below}) {
        if (line == nullptr) {
            continue;
        }
        for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
            const std::uint8_t* p = line + static_cast<std::size_t>(nx) * 4;
            if (p[3] == 0) {
                continue;
            }
            r += p[0];
            g += p[1];
            b += p[2];
            ++n;
        }
    }
    if (n != 0) {
        out[0] = static_cast<std::uint8_t>(r / n);
        out[1] = static_cast<std::uint8_t>(g / n);
        out[2] = static_cast<std::uint8_t>(b / n);
    }
}

// One row of premultiplied 0xAARRGGBB words to straight R, G, B, A bytes.
void straightenRow(std::uint8_t* row, int width) {
    for (int x = 0; x < width; ++x, row += 4) {
        std::uint32_t p;
        std::memcpy(&p, row, 4);
        const std::uint32_t a = p >> 24;
        std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        if (a != 0 && a != 255) {
            r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
            g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
            b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
        }
        row[0] = static_cast<std::uint8_t>(r);
        row[1] = static_cast<std::uint8_t>(g);
        row[2] = static_cast<std::uint8_t>(b);
        row[3] = static_cast<std::uint8_t>(a);
    }
}

} // namespace

void Bitmap::straightenAndBleed() {
    if (width <= 0 || height <= 0) {
        return;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    const auto rowAt = [&](int y) {
        return y < 0 || y >= height ? nullptr : pixels.data() + static_cast<std::size_t>(y) * stride;
    };
    // Straightening runs one row ahead of bleeding, so a pixel is bled from straight neighbours. Bled pixels
    // keep alpha 0 and so never count as visible neighbours themselves.
    straightenRow(rowAt(0), width);
    for (int y = 0; y < height; ++y) {
        if (y + 1 < height) {
            straightenRow(rowAt(y + 1), width);
        }
        std::uint8_t* row = rowAt(y);
        const std::uint8_t* above = rowAt(y - 1);
        const std::uint8_t* below = rowAt(y + 1);
        // How many of the three pixels in each column around this row are visible, so that a transparent
        // pixel in a transparent neighbourhood (most of them) is passed over at a glance.
        const auto visibleIn = [&](int x) {
            const std::size_t a = static_cast<std::size_t>(x) * 4 + 3;
            return (above != nullptr && above[a] != 0) + (row[a] != 0) + (below != nullptr && below[a] != 0);
        };
        int left = 0, here = visibleIn(0);
        for (int x = 0; x < width; ++x) {
            const int right = x + 1 < width ? visibleIn(x + 1) : 0;
            // `here` was counted before this row's left neighbour was bled; bled pixels stay transparent.
            if (row[static_cast<std::size_t>(x) * 4 + 3] == 0 && left + here + right != 0) {
                bleedPixel(above, row, below, x, width, row + static_cast<std::size_t>(x) * 4);
            }
            left = here;
            here = right;
        }
    }
}

} // namespace engine
