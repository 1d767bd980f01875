#include "engine/render/Bitmap.h"

namespace engine {

void Bitmap::fill(std::uint32_t rgb, std::uint8_t alpha) {
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        pixels[i] = static_cast<std::uint8_t>((rgb >> 16) & 0xff);
        pixels[i + 1] = static_cast<std::uint8_t>((rgb >> 8) & 0xff);
        pixels[i + 2] = static_cast<std::uint8_t>(rgb & 0xff);
        pixels[i + 3] = alpha;
    }
}

void Bitmap::bleedEdges() {
    const std::vector<std::uint8_t> source = pixels;
    const auto at = [&](int x, int y) {
        return source.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (at(x, y)[3] != 0) {
                continue;
            }
            unsigned r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height || at(nx, ny)[3] == 0) {
                        continue;
                    }
                    r += at(nx, ny)[0];
                    g += at(nx, ny)[1];
                    b += at(nx, ny)[2];
                    ++n;
                }
            }
            if (n != 0) {
                std::uint8_t* out = pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
                out[0] = static_cast<std::uint8_t>(r / n);
                out[1] = static_cast<std::uint8_t>(g / n);
                out[2] = static_cast<std::uint8_t>(b / n);
            }
        }
    }
}

} // namespace engine
