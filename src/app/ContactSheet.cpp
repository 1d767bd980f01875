#include "app/ContactSheet.h"

#include "art/ArtClasses.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/SvgRasterizer.h"
#include "engine/text/PixelFont.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace app {

namespace {

constexpr int PADDING = 16;
constexpr int SHEET_WIDTH = 1800;
constexpr int LABEL_SCALE = 2;

// Draws src over dst at (x, y), both straight alpha.
void blend(engine::Bitmap& dst, const engine::Bitmap& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst.height) {
            continue;
        }
        for (int sx = 0; sx < src.width; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst.width) {
                continue;
            }
            const std::uint8_t* s = &src.pixels[(static_cast<std::size_t>(sy) * src.width + sx) * 4];
            std::uint8_t* d = &dst.pixels[(static_cast<std::size_t>(dy) * dst.width + dx) * 4];
            const int a = s[3];
            for (int c = 0; c < 3; ++c) {
                // Adding 127 rounds to the nearest value instead of down: black at alpha 128 over
                // 200 gives 25400 + 127 = 25527, and divided by 255 that is 100, where plain
                // division gives 99. The target's own alpha is not used, so the target must
                // already be opaque.
                d[c] = static_cast<std::uint8_t>((s[c] * a + d[c] * (255 - a) + 127) / 255);
            }
            d[3] = 255;
        }
    }
}

} // namespace

int writeContactSheet(const std::string& path, const std::string& folderPrefix, double scale) {
    struct Cell {
        const game::ArtClass* art;
        int x, y, w, h;
    };
    std::vector<Cell> cells;
    int x = PADDING, y = PADDING, rowHeight = 0, width = SHEET_WIDTH;
    const int labelHeight = engine::PixelFont::GLYPH_HEIGHT * LABEL_SCALE + 6;
    // The sort below is stable, so pictures of one folder keep the order of game::art::all().
    std::vector<const game::ArtClass*> pictures;
    for (const game::ArtClass* art : game::art::all()) {
        if (art->folder.substr(0, folderPrefix.size()) == folderPrefix) {
            pictures.push_back(art);
        }
    }
    // Folder by folder, so that each family stands together.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const game::ArtClass* a, const game::ArtClass* b) { return a->folder < b->folder; });
    for (const game::ArtClass* art : pictures) {
        // Rounded up so that a fractional size loses no edge: 33.2 becomes 34 pixels.
        const int w = static_cast<int>(std::ceil(art->width * scale));
        const int h = static_cast<int>(std::ceil(art->height * scale));
        const int labelWidth = engine::PixelFont::measureWidth(art->name) * LABEL_SCALE;
        const int cellW = std::max(w, labelWidth);
        // A cell wider than the sheet widens it; cells already placed keep their positions, as
        // only the right edge moves.
        width = std::max(width, cellW + 2 * PADDING);
        // With cells 400 wide, x runs 16, 432, 848, 1264; the fifth would need 1680 + 416 = 2096
        // of 1800 pixels and starts a new row.
        if (x + cellW + PADDING > width && x > PADDING) {
            x = PADDING;
            y += rowHeight + PADDING;
            rowHeight = 0;
        }
        cells.push_back({art, x, y, w, h});
        x += cellW + PADDING;
        rowHeight = std::max(rowHeight, h + labelHeight);
    }
    // With no matching picture this is 16 + 0 + 16 = 32, so an empty checkerboard is still written
    // and 0 returned.
    const int height = y + rowHeight + PADDING;
    engine::Bitmap sheet(width, height);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            // Squares of 10 pixels in two greys show where a picture is transparent.
            const bool dark = ((px / 10) + (py / 10)) % 2 == 0;
            std::uint8_t* p = &sheet.pixels[(static_cast<std::size_t>(py) * width + px) * 4];
            p[0] = p[1] = p[2] = dark ? 200 : 235;
            p[3] = 255;
        }
    }
    const engine::RsvgRasterizer rasterizer;
    for (const Cell& c : cells) {
        blend(sheet, rasterizer.rasterize(c.art->svg, c.art->width, c.art->height, c.w, c.h, scale, 0, 0),
              c.x, c.y);
        blend(sheet, engine::PixelFont::render(c.art->name, LABEL_SCALE, 0x1d1a2b), c.x, c.y + c.h + 4);
    }
    if (!engine::savePng(sheet, path)) {
        throw std::runtime_error("cannot write the contact sheet " + path);
    }
    return static_cast<int>(cells.size());
}

} // namespace app
