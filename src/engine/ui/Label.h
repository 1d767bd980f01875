#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/text/TextRenderer.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A text label: its text, an optional fixed box, word wrap, the style names a theme reads, and the text
// renderer that the theme gives it (without one it shows nothing). The box sets what the label measures:
// a width or height of 0 (the default) takes the text's own. Lines are aligned within the box's width and
// start at its top. The text is laid out again whenever the text, the box's width, the wrap or the renderer
// changes, and at no other time.
class Label : public DisplayObject {
public:
    Label() = default;
    explicit Label(std::string text);

    const std::string& text() const { return text_; }
    void setText(std::string text);

    // The box in the label's own units. Use these rather than setWidth/setHeight, which scale.
    void setSize(double width, double height);
    void setBoxWidth(double width);
    void setBoxHeight(double height);
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);

    // Style names, in the order added; the theme uses the first one it knows.
    void addStyleName(std::string name);
    bool hasStyleName(std::string_view name) const;
    const std::vector<std::string>& styleNameList() const { return styleNames_; }

    void setTextRenderer(std::unique_ptr<TextRenderer> renderer);
    TextRenderer* textRenderer() const { return renderer_.get(); }

    // Results of the last layout, in the label's own units (zero without a renderer).
    double textWidth() const;
    double textHeight() const;
    Rectangle textBounds() const;
    int lineCount() const;

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void draw(Renderer& renderer, const Matrix& world, double alpha) const override;

private:
    void relayout();

    std::string text_;
    double boxWidth_ = 0;
    double boxHeight_ = 0;
    bool wordWrap_ = false;
    std::vector<std::string> styleNames_;
    std::unique_ptr<TextRenderer> renderer_;
};

} // namespace engine
