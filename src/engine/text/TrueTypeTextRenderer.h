#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"
#include "engine/text/HtmlText.h"
#include "engine/text/TextRenderer.h"
#include "engine/text/TrueTypeFont.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Text in a TrueType font, read as the HTML subset of HtmlText (or as plain text), drawn by SDL_ttf into
// one bitmap at `textureScale` pixels per unit and shown as one textured quad. The bitmap is made on
// layout; the texture on the first draw after it, by the renderer that draws. Bold strokes the glyphs in
// their own colour (SDL_ttf would not embolden a face that is bold already), so bold text is also wider.
// With word wrap, lines break at spaces; a single word wider than the box stays whole.
class TrueTypeTextRenderer : public TextRenderer {
public:
    struct Style {
        double size = 16; // height of a line in units (ascent to descent, the rim included)
        std::uint32_t color = 0xffffff;
        TextAlign align = TextAlign::Left;
        double outline = 0; // units; 0: none
        std::uint32_t outlineColor = 0x000000;
        bool html = true;
        double textureScale = 2;
    };

    TrueTypeTextRenderer(std::shared_ptr<TrueTypeFont> font, const Style& style);

    void layout(std::string_view text, const TextBox& box) override;
    void draw(Renderer& renderer, const Matrix& world, double alpha) const override;

    const TrueTypeFont& font() const { return *font_; }
    const Style& style() const { return style_; }
    // The drawn text of the last layout, and its plain text (markup read, entities decoded).
    const Bitmap& bitmap() const { return bitmap_; }
    const std::string& plainText() const { return plainText_; }

private:
    struct Piece {
        std::string text;
        TTF_Font* face;        // italic and underline as asked
        TTF_Font* boldFace;    // the same face stroked by `embolden` pixels, drawn under it for bold; or none
        TTF_Font* outlineFace; // the dark rim, or none
        std::uint32_t color;
        int embolden; // pixels added on every side by bold
        int width;    // pixels, bold included
        int ascent;   // pixels above the baseline, bold included
        int descent;  // pixels below the baseline, bold included
        bool space;
        int line = 0;
        int x = 0; // pixels from the line's start
    };
    struct Line {
        int width = 0;
        int ascent = 0;
        int height = 0;
        int top = 0;
    };
    void breakIntoPieces(const std::vector<HtmlText::Run>& runs, double maxWidthPixels);
    void paint(int outlinePixels);

    std::shared_ptr<TrueTypeFont> font_;
    Style style_;
    std::vector<Piece> pieces_;
    std::vector<Line> lines_;
    std::string plainText_;
    Bitmap bitmap_;
    Rectangle quad_; // where the bitmap is drawn, in units
    mutable std::shared_ptr<Texture> texture_;
    mutable const Renderer* textureOwner_ = nullptr;
};

} // namespace engine
