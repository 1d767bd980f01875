#pragma once

#include "engine/display/DisplayObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Plain text in the built-in pixel font, drawn as coloured quads (no texture), with an optional outline.
// For placeholders and diagnostics; the game's own text uses its bitmap fonts.
class PixelTextSprite : public DisplayObject {
public:
    // outlineColor is used when outline is true; every font pixel is `scale` units wide.
    PixelTextSprite(std::string text, int scale, std::uint32_t color, std::uint32_t outlineColor,
                    bool outline = true);

    const std::string& text() const { return text_; }
    void setText(std::string text);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void draw(Renderer& renderer, const Matrix& world, double alpha) const override;

private:
    struct Run {
        int x, y, length; // in font pixels
    };
    void layout();

    std::string text_;
    int scale_;
    std::uint32_t color_;
    std::uint32_t outlineColor_;
    bool outline_;
    std::vector<Run> runs_;
    double width_ = 0;
    double height_ = 0;
};

} // namespace engine
