#pragma once

#include "engine/core/Geometry.h"

#include <string_view>

namespace engine {

class Renderer;

// Where each line stands within the label's width.
enum class TextAlign { Left, Center, Right };

// The room a label gives its text: a width of 0 or less is unlimited (the text is as wide as its longest
// line); word wrap breaks lines that would pass the width.
struct TextBox {
    double width = 0;
    bool wordWrap = false;
};

// Lays out and draws a label's text in one look (font, size, colour, alignment). Everything is in the
// label's own logical units, with the first line's top at y = 0.
class TextRenderer {
public:
    virtual ~TextRenderer() = default;

    // Lays the text out in the box; measures and draws follow the last layout.
    virtual void layout(std::string_view text, const TextBox& box) = 0;
    // Draws the last layout with `world` mapping the label's coordinates into the stage's.
    virtual void draw(Renderer& renderer, const Matrix& world, double alpha) const = 0;

    // Width of the longest line and height of all lines.
    double measuredWidth() const { return measuredWidth_; }
    double measuredHeight() const { return measuredHeight_; }
    // The rectangle that the drawn text covers (empty when nothing is drawn).
    const Rectangle& textBounds() const { return textBounds_; }
    int lineCount() const { return lineCount_; }
    // The label's alignment within its width.
    TextAlign align() const { return align_; }

protected:
    explicit TextRenderer(TextAlign align) : align_(align) {}
    // Where a line of the given width starts in a box of the given width, by the alignment.
    double lineStart(double boxWidth, double lineWidth) const;

    double measuredWidth_ = 0;
    double measuredHeight_ = 0;
    Rectangle textBounds_;
    int lineCount_ = 0;

private:
    TextAlign align_;
};

inline double TextRenderer::lineStart(double boxWidth, double lineWidth) const {
    switch (align_) {
    case TextAlign::Left:
        return 0;
    case TextAlign::Center:
        return (boxWidth - lineWidth) / 2;
    case TextAlign::Right:
        return boxWidth - lineWidth;
    }
    return 0;
}

} // namespace engine
