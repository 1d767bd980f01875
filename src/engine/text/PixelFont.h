#pragma once

#include "engine/render/Bitmap.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

// The built-in 5×7 pixel font for placeholder screens and diagnostics overlays: plain ASCII, left-aligned
// lines split at '\n'. Every printable character 32..126 has a glyph; anything else draws as '?'.
class PixelFont {
public:
    static constexpr int GLYPH_WIDTH = 5, GLYPH_HEIGHT = 7, ADVANCE = 6, LINE_HEIGHT = 9; // in font pixels

    // Width in font pixels of the widest line, without the spacing after its last glyph (0 for no glyphs).
    static int measureWidth(std::string_view text);
    // Height in font pixels: 0 for empty text, else one glyph height plus a line height per '\n'.
    static int measureHeight(std::string_view text);
    // Draws the text into a new bitmap: each font pixel becomes scale×scale bitmap pixels in colour
    // (0xRRGGBB, alpha 255); with outline > 0 an outline in outlineColor, that many bitmap pixels wide, is
    // drawn around every lit pixel first, and the bitmap grows by outline on every side. The rest is
    // transparent. A scale below 1 counts as 1, a negative outline as none.
    static Bitmap render(std::string_view text, int scale, std::uint32_t color, int outline = 0,
                         std::uint32_t outlineColor = 0x1d1a2b);
    // The 7 rows of a glyph, top first, 5 low bits each (bit 4 = leftmost column); characters without a
    // glyph get '?'.
    static std::array<std::uint8_t, 7> glyph(char c);
};

} // namespace engine
