/*
 * Holds a text and its box, and passes layout, measuring and drawing on to the text renderer.
 * Setters compare the new value with the old one and lay out again only on a change that affects
 * the lines. Until a renderer is set they just store their values, which setTextRenderer() then
 * applies.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Negative, infinite and NaN sizes become 0, which means the text's own size. A NaN let through
// would also differ from itself in setSize() and force a new layout on every call.
double sanitized(double v) {
    return std::isfinite(v) && v > 0 ? v : 0;
}
} // namespace

Label::Label(std::string text) : text_(std::move(text)) {}

void Label::setText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        relayout();
    }
}

void Label::setSize(double width, double height) {
    width = sanitized(width);
    height = sanitized(height);
    if (width != boxWidth_ || height != boxHeight_) {
        // Must be worked out before boxWidth_ is overwritten below.
        const bool widthChanged = width != boxWidth_;
        boxWidth_ = width;
        boxHeight_ = height;
        if (widthChanged) {
            relayout(); // the height only changes what the label measures
        }
    }
}

void Label::setBoxWidth(double width) {
    setSize(width, boxHeight_);
}

void Label::setBoxHeight(double height) {
    setSize(boxWidth_, height);
}

void Label::setWordWrap(bool wrap) {
    if (wrap != wordWrap_) {
        wordWrap_ = wrap;
        relayout();
    }
}

void Label::addStyleName(std::string name) {
    if (!hasStyleName(name)) {
        styleNames_.push_back(std::move(name));
    }
}

bool Label::hasStyleName(std::string_view name) const {
    return std::find(styleNames_.begin(), styleNames_.end(), name) != styleNames_.end();
}

void Label::setTextRenderer(std::unique_ptr<TextRenderer> renderer) {
    renderer_ = std::move(renderer);
    // The new renderer has not seen this text yet, so it is laid out at once.
    relayout();
}

void Label::relayout() {
    if (renderer_) {
        renderer_->layout(text_, TextBox{boxWidth_, wordWrap_});
    }
}

double Label::textWidth() const {
    return renderer_ ? renderer_->measuredWidth() : 0;
}

double Label::textHeight() const {
    return renderer_ ? renderer_->measuredHeight() : 0;
}

Rectangle Label::textBounds() const {
    return renderer_ ? renderer_->textBounds() : Rectangle{};
}

int Label::lineCount() const {
    return renderer_ ? renderer_->lineCount() : 0;
}

Rectangle Label::getBounds(const DisplayObject* targetSpace) const {
    // Each side falls back on its own: a box of 200 by 0 around text of 80 by 20 measures 200 by
    // 20.
    const double w = boxWidth_ > 0 ? boxWidth_ : textWidth();
    const double h = boxHeight_ > 0 ? boxHeight_ : textHeight();
    return transformationMatrixTo(targetSpace).transformRect({0, 0, w, h});
}

void Label::draw(Renderer& renderer, const Matrix& world, double alpha) const {
    if (renderer_) {
        renderer_->draw(renderer, world, alpha);
    }
}

} // namespace engine
