/*
 * Lays a string out as glyph quads and hands them to the renderer. layout() first walks the code
 * points with a pen in atlas pixels, filling placed_ and moving words down where they pass the
 * box's width. It then measures the lines, aligns them and scales the result into quads_;
 * alignment has to wait because a line's width is known once its breaks are settled. draw() uses
 * the quads of the last layout, so layout() must run first and again when the text or box changes.
 */
#include "engine/text/BitmapTextRenderer.h"

#include "engine/render/Renderer.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {
constexpr double MAX_SIZE = 4096;
} // namespace

BitmapTextRenderer::BitmapTextRenderer(std::shared_ptr<const BitmapFont> font, double size,
                                       std::uint32_t tint, TextAlign align)
    : TextRenderer(align), font_(std::move(font)), size_(size), tint_(tint) {
    // The parameter has been moved from by now, so the member is what gets tested.
    if (!font_) {
        throw std::invalid_argument("BitmapTextRenderer: no font");
    }
    // Written as a negation so that NaN is refused too; a plain `size_ <= 0` would let it through.
    if (!(size_ > 0) || size_ > MAX_SIZE) {
        throw std::invalid_argument("BitmapTextRenderer: the size must be above 0 and at most 4096");
    }
}

void BitmapTextRenderer::layout(std::string_view text, const TextBox& box) {
    placed_.clear();
    lineWidths_.clear();
    quads_.clear();
    // Positions stay in atlas pixels until the quads are made, so the box is converted instead:
    // size 16 in a font of size 32 gives scale 0.5, and a box 100 wide allows 200 atlas pixels.
    const double scale = size_ / font_->size();
    const bool wrap = box.wordWrap && box.width > 0;
    const double maxWidth = wrap ? box.width / scale : std::numeric_limits<double>::infinity();
    const BitmapFont::Glyph* fallback = font_->glyph(U'?');

    double penX = 0;
    int line = 0;
    // This is an index into placed_, where 0 is a valid position, so the largest value stands for
    // "none".
    std::size_t lastSpace = std::numeric_limits<std::size_t>::max(); // last space of the current line
    bool lineHasInk = false;
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp = utf8::next(text, pos);
        // Dropping the carriage return makes "\r\n" a single break.
        if (cp == U'\r') {
            continue;
        }
        if (cp == U'\n') {
            ++line;
            penX = 0;
            lastSpace = std::numeric_limits<std::size_t>::max();
            lineHasInk = false;
            // Kerning must not reach across a line break.
            previous = 0;
            continue;
        }
        if (cp == U'\t') {
            cp = U' ';
        }
        const BitmapFont::Glyph* g = font_->glyph(cp);
        if (g == nullptr) {
            g = fallback;
            // The code point changes along with the glyph, so kerning is looked up for the
            // character really drawn.
            cp = U'?';
            if (g == nullptr) {
                continue;
            }
        }
        if (previous != 0) {
            penX += font_->kerning(previous, cp);
        }
        const bool space = cp == U' ' || cp == 0xa0;
        // What counts is the right edge of the visible glyph, not its advance: with 200 allowed, a
        // pen at 190, offset 1 and width 12 reach 203 and wrap. Spaces do not wrap, and lineHasInk
        // keeps a glyph wider than the box from leaving an empty line above it.
        if (wrap && !space && g->width > 0 && lineHasInk && penX + g->xOffset + g->width > maxWidth) {
            if (lastSpace != std::numeric_limits<std::size_t>::max()) {
                // Carry the word that began after the last space over to the next line.
                const std::size_t from = lastSpace + 1;
                // The shift brings the carried word to the line's start: if it began at 150 and
                // the pen is at 190, the pen continues at 40. With nothing placed since the space,
                // the shift is the pen itself and gives 0.
                const double shift = from < placed_.size() ? placed_[from].penX : penX;
                lineHasInk = false;
                for (std::size_t i = from; i < placed_.size(); ++i) {
                    placed_[i].penX -= shift;
                    placed_[i].line = line + 1;
                    lineHasInk = lineHasInk || placed_[i].glyph->width > 0;
                }
                penX -= shift;
            } else {
                // One word wider than the box: break it here.
                penX = 0;
                lineHasInk = false;
            }
            ++line;
            // The remembered space now lies on the line above; keeping it would make the next wrap
            // move glyphs that are already settled.
            lastSpace = std::numeric_limits<std::size_t>::max();
        }
        if (space) {
            // Taken before the push, this is the index the space is about to get.
            lastSpace = placed_.size();
        }
        placed_.push_back({g, penX, line});
        lineHasInk = lineHasInk || g->width > 0;
        penX += g->xAdvance;
        previous = cp;
    }

    // A trailing newline opens a line of its own: "a\n" counts as 2.
    lineCount_ = text.empty() ? 0 : line + 1;
    lineWidths_.assign(static_cast<std::size_t>(lineCount_), 0.0);
    // Glyphs without width are left out, so trailing spaces do not push centred or right-aligned
    // text aside.
    for (const Placed& p : placed_) {
        if (p.glyph->width > 0) {
            double& w = lineWidths_[static_cast<std::size_t>(p.line)];
            w = std::max(w, p.penX + p.glyph->xOffset + p.glyph->width);
        }
    }
    const double widest =
        lineWidths_.empty() ? 0.0 : *std::max_element(lineWidths_.begin(), lineWidths_.end());
    // Without a box width, lines are aligned within the widest of them.
    const double boxWidth = box.width > 0 ? box.width / scale : widest;
    const double aw = font_->atlasWidth(), ah = font_->atlasHeight();
    textBounds_ = {};
    for (const Placed& p : placed_) {
        const BitmapFont::Glyph& g = *p.glyph;
        // Spaces and other glyphs without an area have done their work by moving the pen and get
        // no quad.
        if (g.width <= 0 || g.height <= 0) {
            continue;
        }
        const double x =
            lineStart(boxWidth, lineWidths_[static_cast<std::size_t>(p.line)]) + p.penX + g.xOffset;
        const double y = static_cast<double>(p.line) * font_->lineHeight() + g.yOffset;
        // Texture coordinates are fractions of the atlas: a glyph at x 64, 16 wide, in an atlas
        // 256 wide spans 0.25 to 0.3125.
        GlyphQuad q{static_cast<float>(x * scale),
                    static_cast<float>(y * scale),
                    static_cast<float>((x + static_cast<double>(g.width)) * scale),
                    static_cast<float>((y + static_cast<double>(g.height)) * scale),
                    static_cast<float>(g.x / aw),
                    static_cast<float>(g.y / ah),
                    static_cast<float>((static_cast<double>(g.x) + g.width) / aw),
                    static_cast<float>((static_cast<double>(g.y) + g.height) / ah)};
        quads_.push_back(q);
        textBounds_ = textBounds_.united({q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0});
    }
    measuredWidth_ = widest * scale;
    measuredHeight_ = lineCount_ * font_->lineHeight() * scale;
}

void BitmapTextRenderer::draw(Renderer& renderer, const Matrix& world, double alpha) const {
    const auto r = static_cast<std::uint8_t>((tint_ >> 16) & 0xff);
    const auto g = static_cast<std::uint8_t>((tint_ >> 8) & 0xff);
    const auto b = static_cast<std::uint8_t>(tint_ & 0xff);
    // Clamping comes before the cast, as a value outside 0 to 255 would not fit the byte. An alpha
    // of 0.5 gives 127.5, rounded to 128.
    const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    const Texture* texture = font_->texture().get();
    Vertex v[4];
    for (const GlyphQuad& q : quads_) {
        // The corners run top left, top right, bottom left, bottom right, and us and vs below must
        // keep that order. Transforming all four lets a rotated or skewed matrix work.
        const Point corners[4] = {world.transform(q.x0, q.y0), world.transform(q.x1, q.y0),
                                  world.transform(q.x0, q.y1), world.transform(q.x1, q.y1)};
        const float us[4] = {q.u0, q.u1, q.u0, q.u1};
        const float vs[4] = {q.v0, q.v0, q.v1, q.v1};
        for (int i = 0; i < 4; ++i) {
            v[i] = {
                static_cast<float>(corners[i].x), static_cast<float>(corners[i].y), us[i], vs[i], r, g, b, a};
        }
        renderer.drawQuad(texture, v);
    }
}

} // namespace engine
