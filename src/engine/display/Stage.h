#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Touch.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

// The root of the display list, sized in logical units. Runs the enter-frame handlers of the objects on
// it and turns raw touches into touch events on the objects they hit.
class Stage : public DisplayObjectContainer {
public:
    Stage(double width, double height, std::uint32_t color = 0x000000);

    double stageWidth() const { return width_; }
    double stageHeight() const { return height_; }
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t color) { color_ = color; }

    // Raises "enterFrame" on every object on the stage that listens for it, in display order; objects
    // taken off the stage during the walk are skipped.
    void advanceFrame();

    // Feeds one touch in stage coordinates. A touch that begins hits the topmost touchable object (the
    // stage itself when nothing else is there) and keeps that target until it ends.
    void processTouch(int id, TouchPhase phase, double x, double y);
    // A key press standing in for a tap: a touch that begins and ends at once on the stage itself (at its
    // centre), so it reaches stage listeners but never presses a button.
    void tapStage(int id);
    // Drops every touch in progress without raising anything (for example when the window loses focus).
    void cancelTouches() { touches_.clear(); }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local) override;
    // Draws the whole stage.
    void render(Renderer& renderer) const;

private:
    void collectEnterFrameListeners(const std::shared_ptr<DisplayObject>& object);

    double width_;
    double height_;
    std::uint32_t color_;
    // Touches in progress; the target is held weakly so that a touch that never ends keeps nothing alive.
    struct ActiveTouch {
        Touch touch;
        std::weak_ptr<DisplayObject> target;
    };
    std::map<int, ActiveTouch> touches_;
    std::vector<std::shared_ptr<DisplayObject>> frameListeners_; // reused every frame
};

} // namespace engine
