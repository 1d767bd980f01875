#pragma once

#include "engine/core/Geometry.h"
#include "engine/events/EventDispatcher.h"

#include <memory>
#include <string>

namespace engine {

class DisplayObjectContainer;
class Stage;
class Renderer;

// Names of the events that the display list raises itself.
namespace DisplayEvents {
inline const std::string ADDED = "added";
inline const std::string REMOVED = "removed";
inline const std::string ADDED_TO_STAGE = "addedToStage";
inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
inline const std::string ENTER_FRAME = "enterFrame";
inline const std::string TOUCH = "touch";
inline const std::string TRIGGERED = "triggered";
inline const std::string CHANGE = "change";
} // namespace DisplayEvents

// A node of the display list: position, pivot, scale (negative mirrors), rotation in radians, alpha that
// cascades to children, visibility and touchability. Owned through shared pointers; the parent is a plain
// pointer that the parent clears when it lets the child go.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    ~DisplayObject() override = default;

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    double pivotX() const { return pivotX_; }
    double pivotY() const { return pivotY_; }
    void setPivotX(double v);
    void setPivotY(double v);
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v);
    double rotation() const { return rotation_; }
    void setRotation(double radians);
    double alpha() const { return alpha_; }
    void setAlpha(double v);
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool touchable() const { return touchable_; }
    void setTouchable(bool v) { touchable_ = v; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Size of the bounds in the parent's coordinates; setting it scales the object.
    double width() const;
    double height() const;
    void setWidth(double v);
    void setHeight(double v);

    DisplayObjectContainer* parent() const { return parent_; }
    // The stage this object is on, or none.
    Stage* stage() const;
    DisplayObject* root();
    void removeFromParent();
    bool isAncestorOf(const DisplayObject* other) const;

    // Transform from this object's coordinates into its parent's.
    const Matrix& transformationMatrix() const;
    // Transform from this object's coordinates into target's (none: the topmost ancestor's).
    Matrix transformationMatrixTo(const DisplayObject* target) const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // This object as a container, or none; cheaper than a cast on the per-frame paths.
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    virtual const DisplayObjectContainer* asContainer() const { return nullptr; }

    // Bounds in the coordinates of targetSpace (none: the topmost ancestor's).
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const = 0;
    // The topmost visible, touchable object under a point given in this object's coordinates, or none.
    virtual DisplayObject* hitTest(Point local);
    // Draws the object with `world` mapping its coordinates into stage coordinates and its shown alpha.
    virtual void draw(Renderer& renderer, const Matrix& world, double alpha) const = 0;

protected:
    EventDispatcher* bubbleParent() const override;

private:
    friend class DisplayObjectContainer;
    void setParent(DisplayObjectContainer* p) { parent_ = p; }
    void markDirty() { matrixDirty_ = true; }

    double x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool touchable_ = true;
    std::string name_;
    DisplayObjectContainer* parent_ = nullptr;
    mutable Matrix matrix_;
    mutable bool matrixDirty_ = false;
};

} // namespace engine
