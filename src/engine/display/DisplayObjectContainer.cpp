/*
 * Holds an ordered list of children and carries drawing, bounds, hit tests and stage events down
 * through them. Later children are drawn over earlier ones, and hit tests therefore run from the
 * end of the list. Listeners run in the middle of adding and removing: the added events follow the
 * insertion and the removed events precede the erasure. Since a listener may change the tree, code
 * that goes on after a dispatch works on its own shared pointers and looks positions up again.
 */
#include "engine/display/DisplayObjectContainer.h"

#include "engine/display/Stage.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children are shared and may outlive the container, so their plain parent pointers must be
    // cleared. No removed events are sent here.
    for (auto& child : children_) {
        child->setParent(nullptr);
    }
}

namespace {
// Searches the whole subtree, since a listener deep down needs the broadcast even when the objects
// above it have none.
bool anyListens(const DisplayObject& object, const std::string& type) {
    if (object.hasEventListener(type)) {
        return true;
    }
    if (const DisplayObjectContainer* container = object.asContainer()) {
        for (const auto& child : container->children()) {
            if (anyListens(*child, type)) {
                return true;
            }
        }
    }
    return false;
}
} // namespace

void DisplayObjectContainer::broadcast(DisplayObject& object, const std::string& type) {
    if (!anyListens(object, type)) {
        return; // the usual case for particles and labels: nothing to tell, nothing to copy
    }
    // Keep the object alive while its listeners run: one of them may drop the last reference.
    std::shared_ptr<DisplayObject> keep = object.shared_from_this();
    object.dispatchEventWith(type);
    if (DisplayObjectContainer* container = object.asContainer()) {
        // Listeners may add or remove children during the loop, which would invalidate iterators
        // into the live list. The copy also keeps each child alive; one removed meanwhile is still
        // told, one added is not visited by this loop.
        const auto snapshot = container->children_;
        for (const auto& child : snapshot) {
            broadcast(*child, type);
        }
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(std::shared_ptr<DisplayObject> child) {
    // A child already here gives up its slot first, so its last index is one lower: among three
    // children it is 2, while for a new child it is 3.
    const int top = numChildren() - (child && child->parent() == this ? 1 : 0);
    return addChildAt(std::move(child), top);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(std::shared_ptr<DisplayObject> child,
                                                                  int index) {
    if (!child) {
        throw std::invalid_argument("addChildAt: no child");
    }
    // A cycle would make the walks along the parent pointers endless.
    if (child.get() == this || child->isAncestorOf(this)) {
        throw std::invalid_argument("addChildAt: an object cannot be added to itself or its descendants");
    }
    // A move within the same parent sends no events, and its index is clamped rather than checked.
    if (child->parent() == this) {
        setChildIndex(child.get(), index);
        return child;
    }
    if (index < 0 || index > numChildren()) {
        throw std::out_of_range("addChildAt: index out of range");
    }
    // The old parent drops its reference here; the shared pointer held by this call keeps the
    // child alive.
    child->removeFromParent();
    children_.insert(children_.begin() + index, child);
    child->setParent(this);
    child->dispatchEventWith(DisplayEvents::ADDED, true);
    if (stage() != nullptr) {
        broadcast(*child, DisplayEvents::ADDED_TO_STAGE);
    }
    return child;
}

void DisplayObjectContainer::removeChild(DisplayObject* child) {
    const int index = getChildIndex(child);
    if (index >= 0) {
        removeChildAt(index);
    }
}

void DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) {
        throw std::out_of_range("removeChildAt: index out of range");
    }
    // A reference of its own, so the child still exists for setParent after the list has let go of
    // it.
    std::shared_ptr<DisplayObject> child = children_[static_cast<std::size_t>(index)];
    // Sent while the child is still attached, so the event can bubble through this container and
    // its ancestors.
    child->dispatchEventWith(DisplayEvents::REMOVED, true);
    if (stage() != nullptr) {
        broadcast(*child, DisplayEvents::REMOVED_FROM_STAGE);
    }
    // A listener may have moved the child already.
    const int now = getChildIndex(child.get());
    // If the child is gone from the list, its parent pointer may already name another container
    // and must not be cleared.
    if (now >= 0) {
        children_.erase(children_.begin() + now);
        child->setParent(nullptr);
    }
}

void DisplayObjectContainer::removeChildren() {
    while (!children_.empty()) {
        // Taking the last child shifts no others, and the count is read afresh each round because
        // listeners may change the list.
        removeChildAt(numChildren() - 1);
    }
}

const std::shared_ptr<DisplayObject>& DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) {
        throw std::out_of_range("getChildAt: index out of range");
    }
    return children_[static_cast<std::size_t>(index)];
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    const int old = getChildIndex(child);
    if (old < 0) {
        throw std::invalid_argument("setChildIndex: not a child");
    }
    index = std::clamp(index, 0, numChildren() - 1);
    if (old == index) {
        return;
    }
    auto keep = children_[static_cast<std::size_t>(old)];
    children_.erase(children_.begin() + old);
    // The index counts positions after the erasure: moving A to 2 in A, B, C gives B, C, A.
    children_.insert(children_.begin() + index, std::move(keep));
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const {
    if (children_.empty()) {
        // An empty container still has a place: a rectangle of no size at its origin, mapped into
        // the target space.
        const Point p = transformationMatrixTo(targetSpace).transform(0, 0);
        return {p.x, p.y, 0, 0};
    }
    Rectangle result;
    bool first = true;
    for (const auto& child : children_) {
        const Rectangle r = child->getBounds(targetSpace);
        if (first) {
            // The first child starts the union, so that a default rectangle takes no part in the
            // minimum and maximum. Invisible children count too.
            result = r;
            first = false;
        } else {
            const double l = std::min(result.x, r.x), t = std::min(result.y, r.y);
            const double rr = std::max(result.right(), r.right()), b = std::max(result.bottom(), r.bottom());
            result = {l, t, rr - l, b - t};
        }
    }
    return result;
}

DisplayObject* DisplayObjectContainer::hitTest(Point local) {
    if (!visible() || !touchable()) {
        return nullptr;
    }
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject& child = **it;
        // Takes the point from this container's coordinates into the child's. The container does
        // not return itself, so a point that hits no child gives none.
        const Point p = child.transformationMatrix().inverted().transform(local.x, local.y);
        if (DisplayObject* hit = child.hitTest(p)) {
            return hit;
        }
    }
    return nullptr;
}

void DisplayObjectContainer::draw(Renderer& renderer, const Matrix& world, double alpha) const {
    for (const auto& child : children_) {
        // Skipping a child skips its whole subtree.
        if (!child->visible() || child->alpha() <= 0) {
            continue;
        }
        // Alpha multiplies down the tree: 0.5 inside 0.5 is drawn at 0.25.
        child->draw(renderer, world * child->transformationMatrix(), alpha * child->alpha());
    }
}

} // namespace engine
