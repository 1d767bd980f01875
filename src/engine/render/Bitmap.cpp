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

} // namespace engine
