#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Touch.h"

#include <memory>
#include <string>

namespace engine {

// A button with an up and a down look. It raises "triggered" (bubbling) when a touch that began on it ends
// on it; while such a touch is down over it, it shows its down look.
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
    int touchId_ = -1;
};

} // namespace engine
