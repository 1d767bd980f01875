#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Pixels in memory, four bytes each in the order R, G, B, A, not premultiplied, rows top to bottom.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {}
    // Every pixel set to one colour (0xRRGGBB) with the given alpha.
    void fill(std::uint32_t rgb, std::uint8_t alpha);
    // For pixels that hold premultiplied native-endian 0xAARRGGBB words (as cairo draws them): turns them
    // into straight R, G, B, A bytes and gives fully transparent pixels next to visible ones the average
    // colour of those neighbours (alpha stays 0), so that a smoothed, scaled drawing does not blend the edges
    // of shapes towards black. One pass, in place.
    void straightenAndBleed();
};

} // namespace engine
