/*
 * Converts a touch into an object's coordinates and lets listeners ask whether a touch event
 * concerns a given object.
 */
#include "engine/display/Touch.h"

#include "engine/display/DisplayObject.h"

namespace engine {

Point Touch::getLocation(const DisplayObject& space) const {
    return space.globalToLocal({globalX, globalY});
}

// The true makes the event bubble, so ancestors of the touched object can hear it.
TouchEvent::TouchEvent(Touch touch) : Event(DisplayEvents::TOUCH, true), touch_(std::move(touch)) {}

const Touch* TouchEvent::getTouch(const DisplayObject* target) const {
    if (target != nullptr && touch_.target && target->isAncestorOf(touch_.target.get())) {
        // Points into the event itself, so it must not be kept after the event is gone.
        return &touch_;
    }
    return nullptr;
}

const Touch* TouchEvent::getTouch(const DisplayObject* target, TouchPhase phase) const {
    const Touch* t = getTouch(target);
    return t != nullptr && t->phase == phase ? t : nullptr;
}

} // namespace engine
