#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Touch.h"

#include <memory>
#include <string>

namespace engine {

// A button with an up and a down look. It raises "triggered" (bubbling) when a touch that began on it ends
// on it; while such a touch is down over it, it shows its down look. Under a mouse pointer (hovered) an
// enabled button that is not held down looks a little brighter: it is drawn once more over itself, adding
// HOVER_GLOW of its own colours (dark outlines stay dark, nothing moves).
class Button : public Sprite {
public:
    Button(std::shared_ptr<DisplayObject> upSkin, std::shared_ptr<DisplayObject> downSkin = nullptr);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isDown() const { return down_; }
    // Whether a player could press it now: enabled, on the stage, and it and every object above it shown
    // (visible, not fully transparent) and touchable.
    bool canBePressed() const;
    // Does what a tap on it does (raises "triggered"), for a key or gamepad standing in for the tap; returns
    // false, doing nothing, when it cannot be pressed.
    bool press();
    bool isHovered() const { return hovered_; }
    void setHovered(bool hovered) { hovered_ = hovered; }
    // Whether it shows the hover look now.
    bool showsHover() const { return hovered_ && enabled_ && !down_; }
    static constexpr double HOVER_GLOW = 0.22;

    void draw(Renderer& renderer, const Matrix& world, double alpha) const override;

    const std::string& styleName() const { return styleName_; }
    void setStyleName(std::string name) { styleName_ = std::move(name); }
    const std::shared_ptr<DisplayObject>& upSkin() const { return upSkin_; }
    const std::shared_ptr<DisplayObject>& downSkin() const { return downSkin_; }

private:
    void onTouch(const TouchEvent& event);
    void showDown(bool down);
    bool isOver(const Touch& touch) const;

    std::shared_ptr<DisplayObject> upSkin_;
    std::shared_ptr<DisplayObject> downSkin_;
    std::string styleName_;
    bool enabled_ = true;
    bool down_ = false;
    bool hovered_ = false;
    int touchId_ = -1;
};

} // namespace engine
