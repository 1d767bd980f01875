/*
 * Checks a built-in font whose glyphs are seven rows of five bits, used through static calls
 * without a renderer. The measuring tests fix the spacing of characters and lines, and the size
 * test adds scale and outline to it. The pixel tests compare rendered bitmaps with hand-picked
 * spots and with the bits that glyph() returns. The last tests cover the glyph table itself: the
 * fallback for unknown bytes and a distinct shape for each printable character.
 */
#include "engine/text/PixelFont.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace engine {
namespace {

// The three channels differ, so a swapped byte order would show up in the pixel checks.
constexpr std::uint32_t INK = 0xff8020;
// The outline colour expected when the caller passes none.
constexpr std::uint32_t DARK = 0x1d1a2b;

// The bitmap pixel at (x, y) as 0xRRGGBBAA.
std::uint32_t pixelAt(const Bitmap& bitmap, int x, int y) {
    const auto at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) + static_cast<std::size_t>(x)) *
        4;
    // The bytes are widened to uint32_t before the shift; a plain uint8_t would be promoted to
    // int, where 0xff << 24 does not fit.
    return (std::uint32_t{bitmap.pixels[at]} << 24) | (std::uint32_t{bitmap.pixels[at + 1]} << 16) |
           (std::uint32_t{bitmap.pixels[at + 2]} << 8) | bitmap.pixels[at + 3];
}

// Appends full alpha in the layout of pixelAt(): 0xff8020 becomes 0xff8020ff.
constexpr std::uint32_t opaque(std::uint32_t rgb) {
    return (rgb << 8) | 0xff;
}

struct MeasureCase {
    std::string_view text;
    int width;
    int height;
};

TEST(PixelFontMeasure, SingleAndMultiLineText) {
    // A character takes 5 columns plus a gap of 1, with no gap after the last: "longer" is 6 * 6 -
    // 1 = 35. A line takes 7 rows plus a gap of 2, again not after the last: three lines give 3 *
    // 9 - 2 = 25. Only the empty text has no height.
    const MeasureCase cases[] = {
        {"", 0, 0},
        {"A", 5, 7},
        {"AB", 11, 7},
        {"  ", 11, 7}, // spaces count like any glyph
        {"ab\nlonger", 35, 16},
        {"longer\nab", 35, 16},
        {"a\n\nb", 5, 25},
        {"A\n", 5, 16}, // a trailing newline starts an empty line
        {"\n", 0, 16},
    };
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(PixelFont::measureWidth(c.text), c.width);
        EXPECT_EQ(PixelFont::measureHeight(c.text), c.height);
    }
}

struct RenderSizeCase {
    std::string_view text;
    int scale;
    int outline;
    int width;
    int height;
};

TEST(PixelFontRender, SizeFollowsScaleAndOutline) {
    // The text's size is multiplied by the scale, then the outline is added on both sides: 11 by
    // 16 at scale 3 with outline 2 gives 33 + 4 = 37 by 48 + 4 = 52. Empty text keeps just the
    // outline margin, 2 * 3 = 6.
    const RenderSizeCase cases[] = {
        {"AB\nC", 1, 0, 11, 16},  {"AB\nC", 3, 0, 33, 48},
        {"AB\nC", 3, 2, 37, 52},  {"AB\nC", 0, 0, 11, 16}, // scale below 1 draws at 1
        {"AB\nC", 2, -4, 22, 32},                          // negative outline is none
        {"", 4, 3, 6, 6},
    };
    for (const RenderSizeCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " scale " + std::to_string(c.scale) + " outline " +
                     std::to_string(c.outline));
        const Bitmap bitmap = PixelFont::render(c.text, c.scale, INK, c.outline);
        EXPECT_EQ(bitmap.width, c.width);
        EXPECT_EQ(bitmap.height, c.height);
        EXPECT_EQ(bitmap.pixels.size(), static_cast<std::size_t>(c.width) * c.height * 4);
    }
}

TEST(PixelFontGlyph, RowsReadTopDownWithBitFourLeftmost) {
    // "L" and "7" are lopsided, so a table read mirrored or upside down would fail here.
    const auto l = PixelFont::glyph('L');
    EXPECT_EQ(l[0], 0b10000);
    EXPECT_EQ(l[6], 0b11111);
    const auto seven = PixelFont::glyph('7');
    EXPECT_EQ(seven[0], 0b11111);
    EXPECT_EQ(seven[1], 0b00001);
}

TEST(PixelFontRender, LitAndTransparentPixelsOfL) {
    const int scale = 2;
    const Bitmap bitmap = PixelFont::render("L", scale, INK);
    struct Spot {
        int col, row;
        bool lit;
    };
    // The spots sit on both sides of the letter's edges: (4, 6) is the end of the foot, and (4, 5)
    // right above it is clear.
    const Spot spots[] = {{0, 0, true},  {0, 5, true},  {4, 6, true},
                          {1, 0, false}, {4, 5, false}, {4, 0, false}};
    for (const Spot& s : spots) {
        SCOPED_TRACE("font pixel " + std::to_string(s.col) + "," + std::to_string(s.row));
        // Each font pixel fills a block of scale by scale: (4, 6) covers x 8 to 9 and y 12 to 13.
        for (int dy = 0; dy < scale; ++dy) {
            for (int dx = 0; dx < scale; ++dx) {
                EXPECT_EQ(pixelAt(bitmap, s.col * scale + dx, s.row * scale + dy), s.lit ? opaque(INK) : 0u);
            }
        }
    }
}

// Every bitmap pixel of a two-line text matches the glyph bits at its laid-out position.
TEST(PixelFontRender, LayoutMatchesGlyphsOnEveryLine) {
    const std::string_view lines[] = {"Hi!", "Lq"};
    const int scale = 3;
    const Bitmap bitmap = PixelFont::render("Hi!\nLq", scale, INK);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const int fx = x / scale, fy = y / scale;
            const int line = fy / PixelFont::LINE_HEIGHT, row = fy % PixelFont::LINE_HEIGHT;
            const int index = fx / PixelFont::ADVANCE, col = fx % PixelFont::ADVANCE;
            bool lit = false;
            // Gaps between characters and lines stay clear, and so does the space after the
            // shorter "Lq". The index check also keeps the lookup inside the string.
            if (row < PixelFont::GLYPH_HEIGHT && col < PixelFont::GLYPH_WIDTH &&
                index < static_cast<int>(lines[line].size())) {
                const auto rows = PixelFont::glyph(lines[line][static_cast<std::size_t>(index)]);
                lit = (rows[static_cast<std::size_t>(row)] >> (4 - col)) & 1;
            }
            ASSERT_EQ(pixelAt(bitmap, x, y), lit ? opaque(INK) : 0u) << "at " << x << "," << y;
        }
    }
}

TEST(PixelFontRender, OutlineSurroundsLitPixelsWithoutCoveringThem) {
    // 'I' at scale 1 with a 2-pixel outline: its top bar (font columns 1..3, row 0) lands at x 3..5, y 2.
    const Bitmap bitmap = PixelFont::render("I", 1, INK, 2);
    EXPECT_EQ(pixelAt(bitmap, 3, 2), opaque(INK));
    EXPECT_EQ(pixelAt(bitmap, 4, 3), opaque(INK));  // the stem, next to outline on both sides
    // The outline reaches 2 pixels along each axis independently, so it fills the corners of a
    // square; a round reach of 2 would miss this pixel, which is about 2.8 away.
    EXPECT_EQ(pixelAt(bitmap, 1, 0), opaque(DARK)); // two up and two left of the bar's corner
    EXPECT_EQ(pixelAt(bitmap, 7, 4), opaque(DARK));
    EXPECT_EQ(pixelAt(bitmap, 3, 3), opaque(DARK)); // unlit font pixel beside the stem
    EXPECT_EQ(pixelAt(bitmap, 0, 0), 0u);           // three away from anything lit
    // Three columns left of the stem at x 4 and three rows below the top bar at y 2, so out of
    // reach of both.
    EXPECT_EQ(pixelAt(bitmap, 1, 5), 0u);
    // The outline colour is the caller's when given.
    EXPECT_EQ(pixelAt(PixelFont::render("I", 1, INK, 1, 0x00ff00), 1, 0), opaque(0x00ff00));
}

TEST(PixelFontGlyph, CharactersWithoutGlyphFallBackToQuestionMark) {
    // The last two bytes are negative where char is signed, so they also guard the table lookup
    // against a negative index. A newline has no glyph of its own, although in a text it breaks
    // the line.
    const char unknown[] = {
        '\0', '\t', '\n', '\x1f', '\x7f', static_cast<char>(0xc3), static_cast<char>(0xff)};
    for (char c : unknown) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c)));
        EXPECT_EQ(PixelFont::glyph(c), PixelFont::glyph('?'));
    }
    EXPECT_EQ(PixelFont::render("a\x01", 2, INK, 1).pixels, PixelFont::render("a?", 2, INK, 1).pixels);
}

TEST(PixelFontGlyph, EveryPrintableCharacterHasItsOwnGlyph) {
    std::set<std::array<std::uint8_t, 7>> seen;
    for (int code = 32; code <= 126; ++code) {
        const char c = static_cast<char>(code);
        SCOPED_TRACE(std::string(1, c));
        const auto rows = PixelFont::glyph(c);
        bool blank = true;
        for (std::uint8_t row : rows) {
            // Only the low five bits may be set, so a row is at most 31.
            EXPECT_LT(row, 1 << PixelFont::GLYPH_WIDTH);
            blank = blank && row == 0;
        }
        EXPECT_EQ(blank, c == ' ');
        // insert() reports false in second when an equal glyph is already in the set.
        EXPECT_TRUE(seen.insert(rows).second) << "same glyph as an earlier character";
    }
}

} // namespace
} // namespace engine
