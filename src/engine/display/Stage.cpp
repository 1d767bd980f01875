#include "engine/display/Stage.h"

#include "engine/render/Renderer.h"

namespace engine {

Stage::Stage(double width, double height, std::uint32_t color)
    : width_(width), height_(height), color_(color) {}

void Stage::collectEnterFrameListeners(const std::shared_ptr<DisplayObject>& object) {
    if (object->hasEventListener(DisplayEvents::ENTER_FRAME)) {
        frameListeners_.push_back(object);
    }
    if (DisplayObjectContainer* container = object->asContainer()) {
        for (const auto& child : container->children()) {
            collectEnterFrameListeners(child);
        }
    }
}

void Stage::advanceFrame() {
    frameListeners_.clear();
    if (hasEventListener(DisplayEvents::ENTER_FRAME)) {
        frameListeners_.push_back(shared_from_this());
    }
    for (const auto& child : children()) {
        collectEnterFrameListeners(child);
    }
    Event event(DisplayEvents::ENTER_FRAME);
    // Index loop: a handler may run a nested frame-walk-free operation that adds objects; the list itself
    // is only rebuilt at the start of the next frame.
    for (std::size_t i = 0; i < frameListeners_.size(); ++i) {
        const std::shared_ptr<DisplayObject> object = frameListeners_[i];
        if (object->root() == this) {
            object->dispatchEvent(event);
        }
    }
    frameListeners_.clear();
}

void Stage::processTouch(int id, TouchPhase phase, double x, double y) {
    auto it = touches_.find(id);
    std::shared_ptr<DisplayObject> target;
    if (phase == TouchPhase::Began) {
        if (it != touches_.end()) {
            touches_.erase(it); // a touch that never ended is forgotten
        }
        DisplayObject* hit = hitTest({x, y});
        target = hit != nullptr ? hit->shared_from_this() : shared_from_this();
        ActiveTouch active;
        active.touch.id = id;
        active.touch.phase = TouchPhase::Began;
        active.touch.globalX = active.touch.previousGlobalX = x;
        active.touch.globalY = active.touch.previousGlobalY = y;
        active.target = target;
        it = touches_.emplace(id, active).first;
    } else {
        if (it == touches_.end()) {
            return; // moves and ends of a touch that began elsewhere (or was cancelled) are ignored
        }
        target = it->second.target.lock();
        if (!target) {
            touches_.erase(it); // its object is gone
            return;
        }
        Touch& touch = it->second.touch;
        touch.phase = phase;
        touch.previousGlobalX = touch.globalX;
        touch.previousGlobalY = touch.globalY;
        touch.globalX = x;
        touch.globalY = y;
    }
    Touch touch = it->second.touch;
    touch.target = target;
    if (phase == TouchPhase::Ended) {
        touches_.erase(it);
    }
    // A target that has left the stage still hears its own touch; the event bubbles from where it is.
    // The target and its ancestors are held for the whole delivery: a listener may take one of them off
    // the display list and drop it (a close button closing its pop-up) while the event still climbs.
    std::vector<std::shared_ptr<DisplayObject>> chain;
    for (DisplayObject* o = target.get(); o != nullptr; o = o->parent()) {
        chain.push_back(o->shared_from_this());
    }
    TouchEvent event(touch);
    target->dispatchEvent(event);
}

void Stage::tapStage(int id) {
    touches_.erase(id);
    Touch touch;
    touch.id = id;
    touch.globalX = touch.previousGlobalX = width_ / 2;
    touch.globalY = touch.previousGlobalY = height_ / 2;
    touch.target = shared_from_this();
    for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
        touch.phase = phase;
        TouchEvent event(touch);
        dispatchEvent(event);
    }
}

Rectangle Stage::getBounds(const DisplayObject* /*targetSpace*/) const {
    return {0, 0, width_, height_};
}

DisplayObject* Stage::hitTest(Point local) {
    if (!visible() || !touchable()) {
        return nullptr;
    }
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(local)) {
        return hit;
    }
    return local.x >= 0 && local.y >= 0 && local.x < width_ && local.y < height_ ? this : nullptr;
}

void Stage::render(Renderer& renderer) const {
    renderer.beginFrame(color_);
    DisplayObjectContainer::draw(renderer, Matrix{}, 1.0);
    renderer.endFrame();
}

} // namespace engine
