#pragma once

#include "engine/core/Geometry.h"
#include "engine/events/Event.h"

#include <memory>
#include <vector>

namespace engine {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended };

// One finger (or the mouse) on the stage, in stage coordinates. It belongs to the object it began on.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    double globalX = 0;
    double globalY = 0;
    double previousGlobalX = 0;
    double previousGlobalY = 0;
    std::shared_ptr<DisplayObject> target;

    // Where the touch is in the coordinates of space.
    Point getLocation(const DisplayObject& space) const;
};

// Raised on the touched object and bubbled up to the stage.
class TouchEvent : public Event {
public:
    explicit TouchEvent(Touch touch);
    const Touch& touch() const { return touch_; }
    // The touch when it belongs to target or one of its descendants and is in the phase; otherwise none.
    const Touch* getTouch(const DisplayObject* target, TouchPhase phase) const;
    const Touch* getTouch(const DisplayObject* target) const;

private:
    Touch touch_;
};

} // namespace engine
