#pragma once

#include "engine/display/DisplayObject.h"

#include <memory>
#include <vector>

namespace engine {

// A display object that holds children, drawn and hit-tested in order (the last child is on top).
class DisplayObjectContainer : public DisplayObject {
public:
    ~DisplayObjectContainer() override;

    // Adds the child on top (moving it from a former parent); returns it.
    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    // Takes the child off this container; nothing happens if it is not a child.
    void removeChild(DisplayObject* child);
    void removeChild(const std::shared_ptr<DisplayObject>& child) { removeChild(child.get()); }
    void removeChildAt(int index);
    void removeChildren();
    int numChildren() const { return static_cast<int>(children_.size()); }
    const std::shared_ptr<DisplayObject>& getChildAt(int index) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    bool contains(const DisplayObject* other) const { return isAncestorOf(other); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    DisplayObjectContainer* asContainer() override { return this; }
    const DisplayObjectContainer* asContainer() const override { return this; }
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local) override;
    void draw(Renderer& renderer, const Matrix& world, double alpha) const override;

private:
    static void broadcast(DisplayObject& object, const std::string& type);

    std::vector<std::shared_ptr<DisplayObject>> children_;
};

// A plain container, the usual base of views.
class Sprite : public DisplayObjectContainer {};

} // namespace engine
