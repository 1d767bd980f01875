/*
 * Keeps text as horizontal runs of lit font pixels and draws each run as an untextured quad. The
 * constructor and setText both go through layout, which rebuilds the runs and the size together,
 * so draw and getBounds work from the same text. Runs stay in font pixels; scale and outline
 * offset are applied while drawing, whereas width_ and height_ already include both.
 */
#include "engine/text/PixelTextSprite.h"

#include "engine/render/Renderer.h"
#include "engine/text/PixelFont.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelTextSprite::PixelTextSprite(std::string text, int scale, std::uint32_t color, std::uint32_t outlineColor,
                                 bool outline)
    : text_(std::move(text)), scale_(std::max(1, scale)), color_(color), outlineColor_(outlineColor),
      outline_(outline) {
    layout();
}

void PixelTextSprite::setText(std::string text) {
    text_ = std::move(text);
    layout();
}

void PixelTextSprite::layout() {
    runs_.clear();
    int penX = 0, penY = 0;
    for (char c : text_) {
        if (c == '\n') {
            penX = 0;
            penY += PixelFont::LINE_HEIGHT;
            continue;
        }
        const auto rows = PixelFont::glyph(c);
        for (int row = 0; row < PixelFont::GLYPH_HEIGHT; ++row) {
            int col = 0;
            while (col < PixelFont::GLYPH_WIDTH) {
                const auto lit = [&](int cc) {
                    return (rows[static_cast<std::size_t>(row)] >> (4 - cc)) & 1;
                };
                if (!lit(col)) {
                    ++col;
                    continue;
                }
                // Neighbouring lit pixels merge into one run to save quads: "#####" becomes one
                // run of length 5, "#.#.#" three of length 1.
                int end = col;
                while (end < PixelFont::GLYPH_WIDTH && lit(end)) {
                    ++end;
                }
                runs_.push_back({penX + col, penY + row, end - col});
                col = end;
            }
        }
        penX += PixelFont::ADVANCE;
    }
    // The outline is one unit on each side, whatever the scale, and draw shifts the fill by the
    // same unit.
    const double border = outline_ ? 2.0 : 0.0;
    width_ = PixelFont::measureWidth(text_) * scale_ + border;
    height_ = PixelFont::measureHeight(text_) * scale_ + border;
}

Rectangle PixelTextSprite::getBounds(const DisplayObject* targetSpace) const {
    return transformationMatrixTo(targetSpace).transformRect({0, 0, width_, height_});
}

void PixelTextSprite::draw(Renderer& renderer, const Matrix& world, double alpha) const {
    const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    const auto quad = [&](double x, double y, double w, double h, std::uint32_t rgb) {
        // Corners run top left, top right, bottom left, bottom right, and each is transformed on
        // its own, so a rotation or skew carries through.
        const Point corners[4] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
        Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            const Point p = world.transform(corners[i].x, corners[i].y);
            v[i].x = static_cast<float>(p.x);
            v[i].y = static_cast<float>(p.y);
            v[i].r = static_cast<std::uint8_t>((rgb >> 16) & 0xff);
            v[i].g = static_cast<std::uint8_t>((rgb >> 8) & 0xff);
            v[i].b = static_cast<std::uint8_t>(rgb & 0xff);
            v[i].a = a;
        }
        renderer.drawQuad(nullptr, v);
    };
    const double s = scale_;
    const double o = outline_ ? 1.0 : 0.0;
    if (outline_) {
        // All outlines go down before any fill, since a run's outline overlaps the runs next to
        // it.
        for (const Run& r : runs_) {
            quad(r.x * s, r.y * s, r.length * s + 2 * o, s + 2 * o, outlineColor_);
        }
    }
    for (const Run& r : runs_) {
        quad(r.x * s + o, r.y * s + o, r.length * s, s, color_);
    }
}

} // namespace engine
