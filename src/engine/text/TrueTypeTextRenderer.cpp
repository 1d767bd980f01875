#include "engine/text/TrueTypeTextRenderer.h"

#include "engine/core/Saturating.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlHandles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

constexpr int LARGEST_BITMAP = 4096;
constexpr double MAX_SIZE = 1024;
constexpr std::string_view NBSP = "\xc2\xa0";
// Bold strokes glyphs by one pixel for every 24 pixels of height.
constexpr double BOLD_STROKE_DIVISOR = 24;

int toPixels(double units, double scale) {
    return std::max(0, toInt32(std::round(units * scale)));
}

// Lays a rendered SDL surface over the bitmap at (left, top), "over" compositing in straight alpha.
void composite(Bitmap& bitmap, SDL_Surface* rendered, int left, int top) {
    const SdlOwned<SDL_Surface> rgba{SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0)};
    if (rgba == nullptr) {
        return;
    }
    for (int y = 0; y < rgba->h; ++y) {
        const int by = top + y;
        if (by < 0 || by >= bitmap.height) {
            continue;
        }
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const int bx = left + x;
            const std::uint8_t* src = row + x * 4;
            if (bx < 0 || bx >= bitmap.width || src[3] == 0) {
                continue;
            }
            std::uint8_t* dst = bitmap.pixels.data() +
                                (static_cast<std::size_t>(by) * static_cast<std::size_t>(bitmap.width) +
                                 static_cast<std::size_t>(bx)) *
                                    4;
            const double sa = src[3] / 255.0, da = dst[3] / 255.0;
            const double oa = sa + da * (1 - sa);
            for (int c = 0; c < 3; ++c) {
                const double v = (src[c] * sa + dst[c] * da * (1 - sa)) / oa;
                dst[c] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            }
            dst[3] = static_cast<std::uint8_t>(std::clamp(std::lround(oa * 255.0), 0L, 255L));
        }
    }
}

SDL_Color toSdl(std::uint32_t rgb) {
    return {static_cast<Uint8>((rgb >> 16) & 0xff), static_cast<Uint8>((rgb >> 8) & 0xff),
            static_cast<Uint8>(rgb & 0xff), 255};
}

std::vector<HtmlText::Run> plainRuns(std::string_view text) {
    std::vector<HtmlText::Run> runs;
    std::size_t start = 0;
    // Empty stretches add no run of their own: "a\n\nb" becomes a, break, break, b, and empty text
    // gives no runs at all. Dropping '\r' makes "\r\n" act as a single break.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        HtmlText::Run r;
        r.text = std::string(text.substr(start, end - start));
        r.text.erase(std::remove(r.text.begin(), r.text.end(), '\r'), r.text.end());
        if (!r.text.empty()) {
            runs.push_back(std::move(r));
        }
        if (end == text.size()) {
            break;
        }
        HtmlText::Run br;
        br.lineBreak = true;
        runs.push_back(std::move(br));
        start = end + 1;
    }
    return runs;
}

} // namespace

TrueTypeTextRenderer::TrueTypeTextRenderer(std::shared_ptr<TrueTypeFont> font, const Style& style)
    : TextRenderer(style.align), font_(std::move(font)), style_(style) {
    if (!font_) {
        throw std::invalid_argument("TrueTypeTextRenderer: no font");
    }
    // The tests are written as !(x > 0) because every ordered comparison with NaN is false, so NaN
    // is refused as well.
    if (!(style_.size > 0) || style_.size > MAX_SIZE || !(style_.textureScale > 0) ||
        style_.textureScale > 16 || !(style_.outline >= 0) || style_.outline > style_.size) {
        throw std::invalid_argument("TrueTypeTextRenderer: size, outline or texture scale out of range");
    }
}

void TrueTypeTextRenderer::breakIntoPieces(const std::vector<HtmlText::Run>& runs, double maxWidthPixels) {
    const double s = style_.textureScale;
    const int outlinePixels = toPixels(style_.outline, s);
    int line = 0, x = 0;
    bool lineHasInk = false, wrapped = false;
    lines_.assign(1, Line{});
    for (const HtmlText::Run& run : runs) {
        if (run.lineBreak) {
            ++line;
            lines_.emplace_back();
            x = 0;
            lineHasInk = wrapped = false;
            continue;
        }
        // The size is the height of the whole line, rim included.
        const int pixels =
            std::max(1, toPixels(run.size > 0 ? run.size : style_.size, s) - 2 * outlinePixels);
        const int styleBits = (run.italic ? TTF_STYLE_ITALIC : 0) | (run.underline ? TTF_STYLE_UNDERLINE : 0);
        // With size 20, scale 2 and outline 1, pixels is 40 - 4 = 36 and the stroke is 36 / 24 =
        // 1.5, rounded to 2. The maximum keeps small bold text at least one pixel heavier than
        // plain.
        const int embolden = run.bold ? std::max(1, toInt32(std::round(pixels / BOLD_STROKE_DIVISOR))) : 0;
        TTF_Font* face = font_->face(pixels, styleBits, 0);
        TTF_Font* boldFace = embolden > 0 ? font_->face(pixels, styleBits, embolden) : nullptr;
        TTF_Font* outlineFace =
            outlinePixels > 0 ? font_->face(pixels, styleBits, outlinePixels + embolden) : nullptr;
        const int ascent = TTF_FontAscent(face) + embolden;
        const int descent = -TTF_FontDescent(face) + embolden;
        const bool hasNbsp = TTF_GlyphIsProvided32(face, 0xa0) != 0;
        const std::string& t = run.text;
        for (std::size_t start = 0; start < t.size();) {
            const bool space = t[start] == ' ';
            std::size_t end = start;
            while (end < t.size() && (t[end] == ' ') == space) {
                ++end;
            }
            std::string token = t.substr(start, end - start);
            start = end;
            if (!hasNbsp) {
                // Done after the split into tokens, so a no-break space shown as a plain one still
                // offers no place to wrap.
                for (std::size_t p = token.find(NBSP); p != std::string::npos; p = token.find(NBSP, p)) {
                    token.replace(p, NBSP.size(), " ");
                }
            }
            if (space && wrapped && !lineHasInk) {
                continue; // a wrapped line starts at its first word
            }
            int w = 0;
            if (TTF_SizeUTF8(face, token.c_str(), &w, nullptr) != 0) {
                continue;
            }
            w = saturatingAdd(w, 2 * embolden);
            // Spaces never cause a wrap; they may run past the width instead. A word moves down
            // only when the line already has ink, so a word wider than the box stays whole on its
            // line and no empty line is left above it.
            if (!space && lineHasInk && x + w > maxWidthPixels) {
                ++line;
                lines_.emplace_back();
                x = 0;
                lineHasInk = false;
                wrapped = true;
            }
            // The face pointers are borrowed from font_, which keeps the faces open for as long as
            // this renderer holds it.
            pieces_.push_back({std::move(token), face, boldFace, outlineFace,
                               run.color.value_or(style_.color), embolden, w, ascent, descent, space, line,
                               x});
            x = saturatingAdd(x, w);
            lineHasInk = lineHasInk || !space;
        }
    }
}

void TrueTypeTextRenderer::layout(std::string_view text, const TextBox& box) {
    // The old texture shows the old bitmap, so it goes too; draw makes a new one when it finds
    // none.
    texture_.reset();
    textureOwner_ = nullptr;
    pieces_.clear();
    lines_.clear();
    bitmap_ = Bitmap();
    textBounds_ = {};
    quad_ = {};
    const double s = style_.textureScale;
    const int outlinePixels = toPixels(style_.outline, s);
    const std::vector<HtmlText::Run> runs =
        style_.html ? HtmlText::parse(text, style_.size) : plainRuns(text);
    plainText_ = HtmlText::plainText(runs);
    if (runs.empty()) {
        lineCount_ = 0;
        measuredWidth_ = measuredHeight_ = 0;
        return;
    }
    // The limit is in texture pixels and leaves room for the rim on both sides: width 100 at scale
    // 2 with outline 1 leaves 200 - 4 = 196.
    const double maxWidth = box.wordWrap && box.width > 0 ? box.width * s - 2.0 * outlinePixels
                                                          : std::numeric_limits<double>::infinity();
    breakIntoPieces(runs, maxWidth);

    // Line metrics: a line as high as its largest face; an empty line as high as the label's own face.
    TTF_Font* plainFace =
        font_->face(std::max(1, toPixels(style_.size, s) - 2 * outlinePixels), TTF_STYLE_NORMAL, 0);
    std::vector<int> descents(lines_.size(), 0);
    for (const Piece& p : pieces_) {
        Line& l = lines_[static_cast<std::size_t>(p.line)];
        l.ascent = std::max(l.ascent, p.ascent);
        descents[static_cast<std::size_t>(p.line)] =
            std::max(descents[static_cast<std::size_t>(p.line)], p.descent);
        // Spaces at the end of a line would push centred and right-aligned text off its place, so
        // only words and underlined spaces, which show, extend the width.
        if (!p.space || TTF_GetFontStyle(p.face) & TTF_STYLE_UNDERLINE) {
            l.width = std::max(l.width, saturatingAdd(p.x, p.width));
        }
    }
    int top = 0, widest = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& l = lines_[i];
        // No piece stands on this line, so it takes the height of the label's own face; otherwise
        // blank lines would collapse to 0.
        if (l.ascent == 0 && descents[i] == 0) {
            l.ascent = TTF_FontAscent(plainFace);
            descents[i] = -TTF_FontDescent(plainFace);
        }
        l.height = l.ascent + descents[i];
        l.top = top;
        top = saturatingAdd(top, l.height);
        widest = std::max(widest, l.width);
    }
    lineCount_ = static_cast<int>(lines_.size());
    // With nothing to show the width is 0 and no bitmap is made, but the lines still count in
    // measuredHeight_.
    const int width = widest > 0 ? saturatingAdd(widest, 2 * outlinePixels) : 0;
    const int height = saturatingAdd(top, 2 * outlinePixels);
    measuredWidth_ = width / s;
    measuredHeight_ = height / s;
    if (width > 0 && height > 0) {
        // The cap cuts off what doesn't fit. The measured sizes keep the full extent, while the
        // quad follows the bitmap, so its pixels aren't stretched.
        bitmap_ = Bitmap(std::min(width, LARGEST_BITMAP), std::min(height, LARGEST_BITMAP));
        paint(outlinePixels);
        const double boxWidth = box.width > 0 ? box.width : measuredWidth_;
        quad_ = {lineStart(boxWidth, measuredWidth_), 0, bitmap_.width / s, bitmap_.height / s};
        textBounds_ = quad_;
    }
}

void TrueTypeTextRenderer::paint(int outlinePixels) {
    int widest = 0;
    for (const Line& l : lines_) {
        widest = std::max(widest, l.width);
    }
    const auto render = [&](TTF_Font* face, const Piece& p, std::uint32_t color, int left, int top) {
        if (face == nullptr) {
            return;
        }
        if (const SdlOwned<SDL_Surface> rendered{
                TTF_RenderUTF8_Blended(face, p.text.c_str(), toSdl(color))}) {
            composite(bitmap_, rendered.get(), left, top);
        }
    };
    // Rims first, so that no rim covers a neighbour's fill.
    for (const bool rimPass : {true, false}) {
        for (const Piece& p : pieces_) {
            const bool underlined = (TTF_GetFontStyle(p.face) & TTF_STYLE_UNDERLINE) != 0;
            if (p.text.empty() || (p.space && !underlined)) {
                continue;
            }
            const Line& l = lines_[static_cast<std::size_t>(p.line)];
            // Where the plain glyphs start; a stroked face draws its stroke width further up and left.
            const int lineLeft = outlinePixels + toInt32(std::round(lineStart(widest, l.width)));
            const int left = saturatingAdd(saturatingAdd(lineLeft, p.x), p.embolden);
            const int top = saturatingAdd(outlinePixels + l.top, l.ascent - p.ascent + p.embolden);
            if (rimPass) {
                const int grow = outlinePixels + p.embolden;
                render(p.outlineFace, p, style_.outlineColor, left - grow, top - grow);
            } else {
                render(p.boldFace, p, p.color, left - p.embolden, top - p.embolden);
                render(p.face, p, p.color, left, top);
            }
        }
    }
}

void TrueTypeTextRenderer::draw(Renderer& renderer, const Matrix& world, double alpha) const {
    if (bitmap_.width == 0 || bitmap_.height == 0) {
        return;
    }
    // A texture belongs to the renderer that made it, so drawing with another one uploads the
    // bitmap again.
    if (!texture_ || textureOwner_ != &renderer) {
        texture_ = renderer.createTexture(bitmap_);
        textureOwner_ = &renderer;
    }
    const Rectangle& q = quad_;
    const Point corners[4] = {world.transform(q.x, q.y), world.transform(q.right(), q.y),
                              world.transform(q.x, q.bottom()), world.transform(q.right(), q.bottom())};
    const float us[4] = {0, 1, 0, 1};
    const float vs[4] = {0, 0, 1, 1};
    const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        // The text colours are already in the bitmap, so the vertices are white and carry only the
        // label's alpha.
        v[i] = {static_cast<float>(corners[i].x),
                static_cast<float>(corners[i].y),
                us[i],
                vs[i],
                255,
                255,
                255,
                a};
    }
    renderer.drawQuad(texture_.get(), v);
}

} // namespace engine
