/*
 * Handles the placement of a display node and its links up the tree. Setters mark the local matrix
 * dirty when a value really changes, and the next read of transformationMatrix rebuilds it.
 * Conversions between coordinate spaces multiply these matrices along the parent pointers, so a
 * node stores nothing that depends on its ancestors. Width and height come from the bounds that
 * subclasses compute.
 */
#include "engine/display/DisplayObject.h"

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace engine {

void DisplayObject::setX(double v) {
    if (v != x_) {
        x_ = v;
        markDirty();
    }
}
void DisplayObject::setY(double v) {
    if (v != y_) {
        y_ = v;
        markDirty();
    }
}
void DisplayObject::setPosition(double x, double y) {
    setX(x);
    setY(y);
}
void DisplayObject::setPivotX(double v) {
    if (v != pivotX_) {
        pivotX_ = v;
        markDirty();
    }
}
void DisplayObject::setPivotY(double v) {
    if (v != pivotY_) {
        pivotY_ = v;
        markDirty();
    }
}
void DisplayObject::setScaleX(double v) {
    if (v != scaleX_) {
        scaleX_ = v;
        markDirty();
    }
}
void DisplayObject::setScaleY(double v) {
    if (v != scaleY_) {
        scaleY_ = v;
        markDirty();
    }
}
void DisplayObject::setScale(double v) {
    setScaleX(v);
    setScaleY(v);
}
void DisplayObject::setRotation(double radians) {
    if (radians != rotation_) {
        rotation_ = radians;
        markDirty();
    }
}
void DisplayObject::setAlpha(double v) {
    alpha_ = std::clamp(v, 0.0, 1.0);
}

double DisplayObject::width() const {
    return getBounds(parent_).width;
}
double DisplayObject::height() const {
    return getBounds(parent_).height;
}
void DisplayObject::setWidth(double v) {
    const double actual = width();
    if (actual != 0) {
        // Scales in proportion to the present width: scaleX 2 at width 100, set to 50, gives
        // scaleX 1. A width of 0 offers no ratio, so the scale is then left alone.
        setScaleX(scaleX_ * v / actual);
    }
}
void DisplayObject::setHeight(double v) {
    const double actual = height();
    if (actual != 0) {
        setScaleY(scaleY_ * v / actual);
    }
}

Stage* DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->parent_ != nullptr) {
        top = top->parent_;
    }
    // The cast gives null when the topmost ancestor is not a Stage, which is how a detached tree
    // reports that it has none.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

DisplayObject* DisplayObject::root() {
    DisplayObject* top = this;
    while (top->parent_ != nullptr) {
        top = top->parent_;
    }
    return top;
}

void DisplayObject::removeFromParent() {
    if (parent_ != nullptr) {
        parent_->removeChild(this);
    }
}

bool DisplayObject::isAncestorOf(const DisplayObject* other) const {
    // The walk starts at other itself, so an object counts as its own ancestor; null gives false.
    for (const DisplayObject* o = other; o != nullptr; o = o->parent_) {
        if (o == this) {
            return true;
        }
    }
    return false;
}

const Matrix& DisplayObject::transformationMatrix() const {
    if (matrixDirty_) {
        // translate(-pivot), scale, rotate, translate(position)
        const double cos = std::cos(rotation_), sin = std::sin(rotation_);
        const double a = scaleX_ * cos, b = scaleX_ * sin, c = -scaleY_ * sin, d = scaleY_ * cos;
        // The translation is chosen so that the pivot lands on (x, y). With scale 2, pivotX 10, x
        // 100 and no rotation it is 100 - 20 = 80, and the pivot maps to 2 * 10 + 80 = 100.
        matrix_ = {a, b, c, d, x_ - (a * pivotX_ + c * pivotY_), y_ - (b * pivotX_ + d * pivotY_)};
        matrixDirty_ = false;
    }
    return matrix_;
}

Matrix DisplayObject::transformationMatrixTo(const DisplayObject* target) const {
    Matrix toRoot;
    for (const DisplayObject* o = this; o != nullptr && o != target; o = o->parent_) {
        // The parent's matrix goes on the left so that the child's own transform is applied first;
        // swapping the factors would break nested rotation and scale.
        toRoot = o->transformationMatrix() * toRoot;
        if (o->parent_ == nullptr && target != nullptr) {
            // target is not an ancestor: go through the common root
            Matrix targetToRoot;
            for (const DisplayObject* t = target; t != nullptr; t = t->parent_) {
                targetToRoot = t->transformationMatrix() * targetToRoot;
            }
            // Up to the root from here, then down into target by the inverse of its own path.
            return targetToRoot.inverted() * toRoot;
        }
    }
    return toRoot;
}

Point DisplayObject::localToGlobal(Point local) const {
    return transformationMatrixTo(nullptr).transform(local.x, local.y);
}

Point DisplayObject::globalToLocal(Point global) const {
    return transformationMatrixTo(nullptr).inverted().transform(global.x, global.y);
}

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!visible_ || !touchable_) {
        return nullptr;
    }
    // The point is in local coordinates, so the bounds are taken in this object's own space, where
    // its position and scale play no part.
    return getBounds(this).contains(local.x, local.y) ? this : nullptr;
}

EventDispatcher* DisplayObject::bubbleParent() const {
    return parent_;
}

} // namespace engine
