#pragma once

#include "engine/text/BitmapFont.h"
#include "engine/text/TextRenderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Text in a bitmap font: one textured quad per glyph, the font drawn at `size` ÷ its own size, every
// vertex in the tint colour (white shows the font's own colours). Lines break at "\n" and, with word wrap,
// at the last space before the box's width (a word longer than the width breaks where it passes it).
// Characters the font lacks show as "?" when it has one.
class BitmapTextRenderer : public TextRenderer {
public:
    BitmapTextRenderer(std::shared_ptr<const BitmapFont> font, double size, std::uint32_t tint = 0xffffff,
                       TextAlign align = TextAlign::Left);

    void layout(std::string_view text, const TextBox& box) override;
    void draw(Renderer& renderer, const Matrix& world, double alpha) const override;

    const BitmapFont& font() const { return *font_; }
    double size() const { return size_; }
    std::uint32_t tint() const { return tint_; }
    // Quads of the last layout.
    int glyphCount() const { return static_cast<int>(quads_.size()); }

private:
    struct Placed {
        const BitmapFont::Glyph* glyph;
        double penX; // in atlas pixels from the line's start
        int line;
    };
    struct GlyphQuad {
        float x0, y0, x1, y1; // label units
        float u0, v0, u1, v1;
    };
    std::shared_ptr<const BitmapFont> font_;
    double size_;
    std::uint32_t tint_;
    // Reused by every layout, so that a label that changes its text keeps its memory.
    std::vector<Placed> placed_;
    std::vector<double> lineWidths_;
    std::vector<GlyphQuad> quads_;
};

} // namespace engine
