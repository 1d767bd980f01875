// fontsheet: draws every font and text style of the game into one PNG, to look at.
//
// Usage: fontsheet OUT.png [X Y W H]   (the optional rectangle, in pixels, cuts out a part to look at)
// Each style shows a sample on the six sky colours and on a dark plate; below them are the TrueType
// label's markup, wrapping and alignment, and the atlases of the six bitmap fonts. Drawn headless at twice
// the logical size, as on a big phone.

#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/SdlDisplayHost.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/BitmapTextRenderer.h"
#include "engine/ui/Label.h"
#include "game/view/theme/CustomTheme.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lays out a tall scene of text samples on a headless stage, draws it once and saves the pixels as
// a PNG. The command line is checked first and turned into an output path and an optional crop,
// which go to the function that does the rest. A running y cursor carries the layout down the
// page: style rows, then markup and alignment samples, then font atlases. Children added later are
// painted over earlier ones, so each background goes in before its text.
constexpr double WIDTH = 640;
constexpr double HEIGHT = 1700;
constexpr int SCALE = 2;

using engine::Label;

// A width of 0 leaves the label's box width unset; a positive one gives wrapping and alignment a
// box to work in.
std::shared_ptr<Label> addLabel(engine::DisplayObjectContainer& parent, const std::string& style,
                                const std::string& text, double x, double y, double width = 0,
                                bool wrap = false) {
    auto label = std::make_shared<Label>(text);
    label->addStyleName(style);
    label->setPosition(x, y);
    if (width > 0) {
        label->setBoxWidth(width);
    }
    label->setWordWrap(wrap);
    parent.addChild(label);
    return label;
}

void addQuad(engine::DisplayObjectContainer& parent, double x, double y, double w, double h,
             std::uint32_t color) {
    auto q = std::make_shared<engine::Quad>(w, h, color);
    q->setPosition(x, y);
    parent.addChild(q);
}

// Returns the process exit code. The crop holds either no numbers or X, Y, W, H in output pixels,
// not in the logical units used for layout.
int run(const std::string& out, const std::vector<int>& crop) {
    engine::SdlDisplayHost::Options options;
    options.headless = true;
    // The layout works in 640 x 1700 units while the picture is 1280 x 3400 pixels, so a crop
    // around logical point (100, 50) starts near pixel (200, 100).
    options.width = static_cast<int>(WIDTH) * SCALE;
    options.height = static_cast<int>(HEIGHT) * SCALE;
    engine::SdlDisplayHost host(options);
    engine::Stage& stage = host.createStage(WIDTH, HEIGHT);
    stage.setColor(0x3a3550);
    auto root = std::make_shared<engine::Sprite>();
    stage.addChild(root);
    // Built on the root before any label is added, and asked again further down for the bitmap
    // fonts by name.
    game::CustomTheme theme(root, host.renderer());

    // Seven entries, matching the division by 7 and the loop below; the last is the dark plate's
    // colour. Adding a colour means changing all three places.
    const std::uint32_t skies[] = {0xf7a23b, 0x4aa3df, 0x8e9aa6, 0xb5d647, 0xe0483e, 0x8a5bd1, 0x2b2440};
    struct Sample {
        const char* style;
        const char* shortText; // on each sky
        const char* longText;  // on the dark plate
    };
    const Sample samples[] = {
        {game::CustomTheme::CUSTOM_LABEL_CENTER, "Dig 42", "BLACKSMITH 99%"},
        {game::CustomTheme::CUSTOM_LABEL_LEFT, "Reward", "Quest giver: Quennet"},
        {game::CustomTheme::CUSTOM_LABEL_CENTER_BLACK, "Black", "Black text 42"},
        {game::CustomTheme::CUSTOM_LABEL_16, "09 : 59", "<b>(Free)</b> 125 : 00"},
        {game::CustomTheme::FORGE_LABEL, "Lv. 12", "Damage Lv. 12 - Locked"},
        {game::CustomTheme::LABOR_TEXT_LABEL, "10 min", "Freezes the monster for 10 min."},
        {game::CustomTheme::CRITICAL_DMG_LABEL, "1250", "9876543210"},
        {game::CustomTheme::NORMAL_DMG_LABEL, "347", "9876543210"},
        {game::CustomTheme::POISON_DMG_LABEL, "88", "9876543210"},
        {game::CustomTheme::SEEDS_AMOUNT_LABEL, "x 125", "Seeds x 125"},
        {game::CustomTheme::FIREBALL_AMOUNT_LABEL, "x 7", "Fireballs x 7"},
    };
    double y = 2;
    const double cell = WIDTH / 7.0;
    for (const Sample& s : samples) {
        // Wrapping one side in std::string compares the characters of the names, not their
        // addresses.
        const bool tall = s.style == std::string(game::CustomTheme::CRITICAL_DMG_LABEL) ||
                          s.style == std::string(game::CustomTheme::POISON_DMG_LABEL);
        const double h = tall ? 48 : 32;
        addLabel(*root, game::CustomTheme::CUSTOM_LABEL_16, std::string(s.style) + ":", 4, y);
        addQuad(*root, 200, y, WIDTH - 200, 20, 0x2b2440);
        auto longLabel = std::make_shared<Label>(s.longText);
        longLabel->addStyleName(s.style);
        longLabel->setPosition(210, y + 1);
        longLabel->setScale(0.6);
        root->addChild(longLabel);
        // A style takes 22 units for its name and long text, then h + 4 for its colour cells: 58
        // in all, or 74 for a tall one. Nine normal and two tall styles move y from 2 to 672, and
        // the total has to stay within HEIGHT.
        y += 22;
        for (int i = 0; i < 7; ++i) {
            // One unit wider than its cell (about 91.4), so neighbours overlap and no seam shows
            // at the fractional edges.
            addQuad(*root, i * cell, y, cell + 1, h, skies[i]);
            addLabel(*root, s.style, s.shortText, i * cell + 4, y + 2, cell - 8);
        }
        y += h + 4;
    }

    // The TrueType label's markup, and wrapping and alignment of the bitmap labels.
    addQuad(*root, 0, y, WIDTH, 250, 0x4aa3df);
    addLabel(
        *root, game::CustomTheme::CUSTOM_LABEL_16,
        "plain <b>bold</b> <i>italic</i> <u>underline</u> <font color=\"#ffd23a\">gold</font> "
        "<font size=\"24\">big</font> &lt;tag&gt; &amp; &#169; <blink>no tag shown</blink><br>second line",
        10, y + 6, 620, true);
    addLabel(*root, game::CustomTheme::CUSTOM_LABEL_CENTER,
             "Deliver goods to the vendor. Write a short review and come back for your reward.", 10, y + 70,
             405, true);
    // A thin line from 430 to 630 marks the box the three labels below share, so their alignment
    // can be judged against it.
    addQuad(*root, 430, y + 70, 200, 1, 0xffffff);
    addLabel(*root, game::CustomTheme::CUSTOM_LABEL_LEFT, "Left", 430, y + 80, 200);
    addLabel(*root, game::CustomTheme::CUSTOM_LABEL_CENTER, "Center", 430, y + 120, 200);
    auto right = std::make_shared<Label>("Right");
    right->setBoxWidth(200);
    right->setPosition(430, y + 160);
    // Gets its renderer directly instead of through a style name, which lets it set right
    // alignment itself.
    right->setTextRenderer(std::make_unique<engine::BitmapTextRenderer>(
        theme.bitmapFont(game::CustomTheme::GAME_TEXT_FONT), 28, 0xffffff, engine::TextAlign::Right));
    root->addChild(right);
    y += 254;

    // The atlases at half size, on a checkerboard.
    double x = 0, rowHeight = 0;
    for (const char* name : {game::CustomTheme::GAME_TEXT_FONT, game::CustomTheme::NORMAL_DMG_FONT,
                             game::CustomTheme::CRIT_DMG_FONT, game::CustomTheme::POISON_DMG_FONT,
                             game::CustomTheme::SEEDS_FONT, game::CustomTheme::FIREBALL_FONT}) {
        const auto font = theme.bitmapFont(name);
        const double w = font->atlasWidth() / 2.0, h = font->atlasHeight() / 2.0;
        // Starts a new row when the atlas would cross the right edge. With atlases 512 pixels
        // wide, w is 256: the second ends at 516 and fits, the third would end at 776 and wraps.
        if (x + w > WIDTH) {
            x = 0;
            y += rowHeight + 4;
            rowHeight = 0;
        }
        for (double cy = 0; cy < h; cy += 16) {
            for (double cx = 0; cx < w; cx += 16) {
                const bool dark = (static_cast<int>(cx / 16) + static_cast<int>(cy / 16)) % 2 == 0;
                // Tiles in the last column and row are trimmed to the atlas: a width of 40 gives
                // 16, 16 and 8.
                addQuad(*root, x + cx, y + cy, std::min(16.0, w - cx), std::min(16.0, h - cy),
                        dark ? 0x9a9a9a : 0xc8c8c8);
            }
        }
        auto atlas = std::make_shared<engine::Image>(font->texture());
        // Half size on a double-size picture shows about one atlas pixel per output pixel.
        atlas->setScale(0.5);
        atlas->setPosition(x, y);
        root->addChild(atlas);
        x += w + 4;
        rowHeight = std::max(rowHeight, h);
    }

    host.drawFrame();
    engine::Bitmap pixels = host.readPixels();
    if (crop.size() == 4) {
        // The corner is clamped into the picture first, then the size to what remains, at least 1,
        // so the copy below stays in bounds. In a picture 1280 wide, X 1200 with W 200 gives 80
        // columns.
        const int cx = std::clamp(crop[0], 0, pixels.width - 1),
                  cy = std::clamp(crop[1], 0, pixels.height - 1);
        const int cw = std::clamp(crop[2], 1, pixels.width - cx),
                  ch = std::clamp(crop[3], 1, pixels.height - cy);
        engine::Bitmap part(cw, ch);
        for (int row = 0; row < ch; ++row) {
            // Pixels are four bytes each in unpadded rows, so offsets are counted in pixels and
            // then multiplied by 4.
            std::copy_n(pixels.pixels.begin() +
                            ((static_cast<std::ptrdiff_t>(cy + row) * pixels.width + cx) * 4),
                        cw * 4, part.pixels.begin() + static_cast<std::ptrdiff_t>(row) * cw * 4);
        }
        pixels = std::move(part);
    }
    if (!engine::savePng(pixels, out)) {
        std::cerr << "fontsheet: cannot write " << out << "\n";
        return 1;
    }
    std::cout << "fontsheet: wrote " << out << " (" << pixels.width << " x " << pixels.height << ")\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 6) {
        std::cerr << "usage: fontsheet OUT.png [X Y W H]\n";
        return 2;
    }
    // std::stoi throws on text that is not a number or does not fit an int; that ends here with
    // exit code 1, while a wrong argument count gives 2.
    try {
        std::vector<int> crop;
        for (int i = 2; i < argc; ++i) {
            crop.push_back(std::stoi(argv[i]));
        }
        return run(argv[1], crop);
    } catch (const std::exception& e) {
        std::cerr << "fontsheet: " << e.what() << "\n";
        return 1;
    }
}
