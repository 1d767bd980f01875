/*
 * Turns plain text into font-pixel positions and RGBA bitmaps, using glyphs drawn as strings in
 * the source. At compile time the drawings are checked and packed into one small bit mask per row,
 * so at run time a character is an array lookup. Measuring counts characters and lines and
 * converts the counts to font pixels; rendering sizes its bitmap from those measurements, then
 * walks the lit pixels and paints a square for each. Measuring and drawing must use the same
 * advance and line height, or glyphs would fall outside the bitmap.
 */
#include "engine/text/PixelFont.h"

#include "engine/core/Saturating.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace engine {
namespace {

constexpr char FIRST_CHAR = ' ';
constexpr char LAST_CHAR = '~';
// Both ends count, so this is 126 - 32 + 1 = 95 entries; the art table, the packed table and the
// order check all take their size from it.
constexpr std::size_t GLYPH_COUNT = LAST_CHAR - FIRST_CHAR + 1;
constexpr std::size_t ROWS = PixelFont::GLYPH_HEIGHT;

// One glyph as drawn: '#' is a lit font pixel, '.' an unlit one, top row first.
struct GlyphArt {
    char c;
    std::array<std::string_view, ROWS> rows;
};

// Lowercase letters have no descenders: g, j, p, q and y sit on the baseline with everything else, so every
// glyph fits in the 7 rows. Capitals and ascenders use all 7 rows, the x-height is the lower 5.
// clang-format off
constexpr std::array<GlyphArt, GLYPH_COUNT> ART = {{
    {' ',  {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    {'!',  {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'"',  {".#.#.", ".#.#.", ".#.#.", ".....", ".....", ".....", "....."}},
    {'#',  {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
    {'$',  {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."}},
    {'%',  {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
    {'&',  {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {'(',  {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')',  {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'*',  {".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."}},
    {'+',  {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {',',  {".....", ".....", ".....", ".....", "..##.", "..##.", ".#..."}},
    {'-',  {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'.',  {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {'/',  {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'0',  {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1',  {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2',  {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3',  {".###.", "#...#", "....#", "..##.", "....#", "#...#", ".###."}},
    {'4',  {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5',  {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6',  {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7',  {"#####", "....#", "...#.", "..#..", "..#..", "..#..", "..#.."}},
    {'8',  {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9',  {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {':',  {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {';',  {".....", ".##..", ".##..", ".....", ".##..", ".##..", "#...."}},
    {'<',  {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
    {'=',  {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'>',  {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
    {'?',  {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'@',  {".###.", "#...#", "#.###", "#.#.#", "#.###", "#....", ".####"}},
    {'A',  {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B',  {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C',  {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D',  {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E',  {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F',  {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G',  {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H',  {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I',  {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J',  {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K',  {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L',  {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M',  {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N',  {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O',  {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P',  {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q',  {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R',  {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S',  {".###.", "#...#", "#....", ".###.", "....#", "#...#", ".###."}},
    {'T',  {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U',  {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V',  {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'W',  {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X',  {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y',  {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z',  {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'[',  {".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."}},
    {'\\', {"#....", "#....", ".#...", "..#..", "...#.", "....#", "....#"}},
    {']',  {".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."}},
    {'^',  {"..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."}},
    {'_',  {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {'`',  {".#...", "..#..", ".....", ".....", ".....", ".....", "....."}},
    {'a',  {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'b',  {"#....", "#....", "####.", "#...#", "#...#", "#...#", "####."}},
    {'c',  {".....", ".....", ".###.", "#....", "#....", "#....", ".###."}},
    {'d',  {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"}},
    {'e',  {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'f',  {"..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."}},
    {'g',  {".....", ".....", ".####", "#...#", ".####", "....#", ".###."}},
    {'h',  {"#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#"}},
    {'i',  {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."}},
    {'j',  {"...#.", ".....", "..##.", "...#.", "...#.", "#..#.", ".##.."}},
    {'k',  {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
    {'l',  {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'m',  {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'n',  {".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#"}},
    {'o',  {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'p',  {".....", ".....", "####.", "#...#", "####.", "#....", "#...."}},
    {'q',  {".....", ".....", ".####", "#...#", ".####", "....#", "....#"}},
    {'r',  {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'s',  {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
    {'t',  {".#...", ".#...", "####.", ".#...", ".#...", ".#..#", "..##."}},
    {'u',  {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
    {'v',  {".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'w',  {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}},
    {'x',  {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
    {'y',  {".....", ".....", "#...#", "#...#", ".####", "....#", ".###."}},
    {'z',  {".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"}},
    {'{',  {"...##", "..#..", "..#..", "##...", "..#..", "..#..", "...##"}},
    {'|',  {"..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'}',  {"##...", "..#..", "..#..", "...##", "..#..", "..#..", "##..."}},
    {'~',  {".....", ".....", ".#...", "#.#.#", "...#.", ".....", "....."}},
}};
// clang-format on

// Every entry is in character order and every row is exactly five '#' or '.'.
constexpr bool artIsWellFormed() {
    for (std::size_t i = 0; i < GLYPH_COUNT; ++i) {
        // glyphRows finds a glyph by subtracting FIRST_CHAR from the character, so entry i has to
        // be character 32 + i: 'A' is 65 and must stand at index 33. A swapped entry would
        // otherwise draw wrong letters without any error.
        if (ART[i].c != static_cast<char>(FIRST_CHAR + static_cast<int>(i))) {
            return false;
        }
        for (std::string_view row : ART[i].rows) {
            // The packing below shifts in one bit per character and counts anything but '#' as
            // unlit, so a short row would slide to the right and a mistyped mark would vanish.
            if (row.size() != static_cast<std::size_t>(PixelFont::GLYPH_WIDTH) ||
                row.find_first_not_of("#.") != std::string_view::npos) {
                return false;
            }
        }
    }
    return true;
}
static_assert(artIsWellFormed(), "pixel font art out of order or misdrawn");

using GlyphRows = std::array<std::uint8_t, ROWS>;

constexpr std::array<GlyphRows, GLYPH_COUNT> GLYPHS = [] {
    std::array<GlyphRows, GLYPH_COUNT> out{};
    for (std::size_t i = 0; i < GLYPH_COUNT; ++i) {
        for (std::size_t r = 0; r < ROWS; ++r) {
            std::uint8_t bits = 0;
            for (char px : ART[i].rows[r]) {
                // Shifting left before adding makes the first character the highest of the five
                // bits: ".##.." goes 0, 1, 3, 6, 12 and is stored as 12, and "#...#" as 17. The
                // leftmost column is therefore bit 4, which the readers of these rows depend on.
                bits = static_cast<std::uint8_t>((bits << 1) | (px == '#' ? 1 : 0));
            }
            out[i][r] = bits;
        }
    }
    return out;
}();

const GlyphRows& glyphRows(char c) {
    // char may be signed, in which case bytes from 0x80 up are negative; as unsigned char they are
    // above 126 and take the '?' branch. Each byte is looked up alone, so a two-byte UTF-8
    // character shows as two question marks.
    const auto code = static_cast<unsigned char>(c);
    if (code < static_cast<unsigned char>(FIRST_CHAR) || code > static_cast<unsigned char>(LAST_CHAR)) {
        return GLYPHS[static_cast<std::size_t>('?' - FIRST_CHAR)];
    }
    return GLYPHS[code - static_cast<unsigned char>(FIRST_CHAR)];
}

// Character count of the longest line and the number of lines (0 for empty text).
struct TextExtent {
    std::size_t longestLine = 0;
    std::size_t lines = 0;
};

TextExtent extentOf(std::string_view text) {
    TextExtent extent;
    if (text.empty()) {
        return extent;
    }
    // Text that isn't empty has one line before any break, and every '\n' adds one: "ab\ncde"
    // gives 2 lines with a longest of 3, and "a\n" also gives 2 lines, because the empty line
    // after the break counts.
    extent.lines = 1;
    std::size_t current = 0;
    for (char c : text) {
        if (c == '\n') {
            ++extent.lines;
            current = 0;
        } else {
            extent.longestLine = std::max(extent.longestLine, ++current);
        }
    }
    return extent;
}

// count items of `step` font pixels each, the last one only `last` high or wide; saturates at INT_MAX.
int spanOf(std::size_t count, int step, int last) {
    // No items means no span at all; returning here also keeps count - 1 below from wrapping round
    // to a huge unsigned value.
    if (count == 0) {
        return 0;
    }
    constexpr auto MAX = static_cast<std::size_t>(std::numeric_limits<int>::max());
    // Clamped while still a size_t, so the cast to int can't change the value. Three characters of
    // advance 6 and glyph width 5 give 2 * 6 + 5 = 17, and two lines give 1 * 9 + 7 = 16.
    const std::size_t steps = std::min(count - 1, MAX);
    return saturatingAdd(saturatingMul(static_cast<int>(steps), step), last);
}

// Calls visit(x, y) with the font-pixel position of every lit pixel of the laid-out text.
template <typename Visit> void forEachLitPixel(std::string_view text, Visit&& visit) {
    // 64-bit, since render multiplies these positions by the scale, and long text or a large scale
    // could pass the int range.
    std::int64_t penX = 0;
    std::int64_t penY = 0;
    for (char c : text) {
        if (c == '\n') {
            penX = 0;
            penY += PixelFont::LINE_HEIGHT;
            continue;
        }
        const GlyphRows& rows = glyphRows(c);
        for (int row = 0; row < PixelFont::GLYPH_HEIGHT; ++row) {
            const unsigned bits = rows[static_cast<std::size_t>(row)];
            for (int col = 0; col < PixelFont::GLYPH_WIDTH; ++col) {
                // Column 0 is bit 4, so the shift counts down from 4 to 0 as col goes up. Only lit
                // pixels are reported; the background is left to the caller.
                if ((bits >> (PixelFont::GLYPH_WIDTH - 1 - col)) & 1U) {
                    visit(penX + col, penY + row);
                }
            }
        }
        // The advance is the same for every character, space included, which lets measureWidth
        // work from a character count alone; 6 against a glyph width of 5 leaves one empty column
        // between letters.
        penX += PixelFont::ADVANCE;
    }
}

// Paints the square of `size` bitmap pixels at (x, y) opaque in rgb, clipped to the bitmap.
void fillSquare(Bitmap& bitmap, std::int64_t x, std::int64_t y, std::int64_t size, std::uint32_t rgb) {
    // The ends x1 and y1 are exclusive. A square wholly outside the bitmap gets a start at or past
    // its end, so the loops don't run and no index is formed from a coordinate out of range.
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t x1 = std::min<std::int64_t>(x + size, bitmap.width);
    const std::int64_t y1 = std::min<std::int64_t>(y + size, bitmap.height);
    const auto r = static_cast<std::uint8_t>((rgb >> 16) & 0xff);
    const auto g = static_cast<std::uint8_t>((rgb >> 8) & 0xff);
    const auto b = static_cast<std::uint8_t>(rgb & 0xff);
    for (std::int64_t py = y0; py < y1; ++py) {
        for (std::int64_t px = x0; px < x1; ++px) {
            // Row by row, four bytes per pixel in the order R, G, B, A: in a bitmap 10 wide, pixel
            // (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
            const auto at = (static_cast<std::size_t>(py) * static_cast<std::size_t>(bitmap.width) +
                             static_cast<std::size_t>(px)) *
                            4;
            bitmap.pixels[at] = r;
            bitmap.pixels[at + 1] = g;
            bitmap.pixels[at + 2] = b;
            bitmap.pixels[at + 3] = 255;
        }
    }
}

} // namespace

int PixelFont::measureWidth(std::string_view text) {
    return spanOf(extentOf(text).longestLine, ADVANCE, GLYPH_WIDTH);
}

int PixelFont::measureHeight(std::string_view text) {
    // The last line counts only its 7 glyph rows, not the full 9, so the 2 rows of line spacing
    // stand only between lines.
    return spanOf(extentOf(text).lines, LINE_HEIGHT, GLYPH_HEIGHT);
}

Bitmap PixelFont::render(std::string_view text, int scale, std::uint32_t color, int outline,
                         std::uint32_t outlineColor) {
    scale = std::max(scale, 1);
    outline = std::max(outline, 0);
    // The outline is added on both sides and isn't scaled: an 'A' at scale 2 with outline 1 needs
    // 5 * 2 + 2 = 12 by 7 * 2 + 2 = 16 bitmap pixels.
    const int border = saturatingMul(outline, 2);
    Bitmap bitmap(saturatingAdd(saturatingMul(measureWidth(text), scale), border),
                  saturatingAdd(saturatingMul(measureHeight(text), scale), border));
    const std::int64_t s = scale;
    const std::int64_t o = outline;
    if (outline > 0) {
        forEachLitPixel(text, [&](std::int64_t x, std::int64_t y) {
            // The grown square starts at x * s, not x * s - o, because the whole text is shifted
            // by the outline. At scale 2 and outline 1 a lit pixel in column 3 covers bitmap
            // columns 6 to 9 here, and its fill covers 7 and 8.
            fillSquare(bitmap, x * s, y * s, s + 2 * o, outlineColor);
        });
    }
    // Has to be a second walk over the whole text: outline squares overlap neighbouring lit
    // pixels, so drawing outline and fill together would let a later square paint over an earlier
    // fill.
    forEachLitPixel(
        text, [&](std::int64_t x, std::int64_t y) { fillSquare(bitmap, x * s + o, y * s + o, s, color); });
    return bitmap;
}

std::array<std::uint8_t, 7> PixelFont::glyph(char c) {
    return glyphRows(c);
}

} // namespace engine
