/*
 * Swaps an up and a down skin as touches come and go, and raises the triggered event. The
 * constructor registers one touch listener, which follows a single touch by its id from beginning
 * to end, while press() raises the same event without a touch. The enabled, down and hovered flags
 * together decide whether drawing adds a second, brighter pass.
 */
#include "engine/ui/Button.h"

#include "engine/render/Renderer.h"

#include <stdexcept>
#include <vector>

namespace engine {

Button::Button(std::shared_ptr<DisplayObject> upSkin, std::shared_ptr<DisplayObject> downSkin)
    : upSkin_(std::move(upSkin)), downSkin_(std::move(downSkin)) {
    if (!upSkin_) {
        throw std::invalid_argument("Button: no up skin");
    }
    addChild(upSkin_);
    if (downSkin_) {
        downSkin_->setVisible(false);
        addChild(downSkin_);
    }
    addEventListener(DisplayEvents::TOUCH, [this](Event& e) { onTouch(static_cast<const TouchEvent&>(e)); });
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        // Forgetting the touch cancels a press in progress: its later moves and its end no longer
        // match the id, even if the button is enabled again before then.
        touchId_ = -1;
        showDown(false);
    }
}

void Button::showDown(bool down) {
    down_ = down;
    // Without a down skin the up skin stays visible while held; only the flag changes, which still
    // turns off the hover look.
    if (downSkin_) {
        upSkin_->setVisible(!down);
        downSkin_->setVisible(down);
    }
}

bool Button::canBePressed() const {
    if (!enabled_ || stage() == nullptr) {
        return false;
    }
    // Starts at the button itself. Alphas are tested one by one, not multiplied, so only an object
    // at zero or below blocks the press.
    for (const DisplayObject* o = this; o != nullptr; o = o->parent()) {
        if (!o->visible() || !o->touchable() || o->alpha() <= 0) {
            return false;
        }
    }
    return true;
}

bool Button::press() {
    if (!canBePressed()) {
        return false;
    }
    // The button and what holds it stay alive through the delivery, as for a touch: a listener may close
    // the pop-up the button is on.
    std::vector<std::shared_ptr<DisplayObject>> chain;
    for (DisplayObject* o = this; o != nullptr; o = o->parent()) {
        chain.push_back(o->shared_from_this());
    }
    dispatchEventWith(DisplayEvents::TRIGGERED, true);
    return true;
}

void Button::draw(Renderer& renderer, const Matrix& world, double alpha) const {
    Sprite::draw(renderer, world, alpha);
    if (showsHover()) {
        renderer.setBlendMode(BlendMode::Add);
        // At an alpha of 0.5 this pass adds the skins at 0.11.
        Sprite::draw(renderer, world, alpha * HOVER_GLOW);
        renderer.setBlendMode(BlendMode::Normal);
    }
}

bool Button::isOver(const Touch& touch) const {
    const Point p = touch.getLocation(*this);
    return getBounds(this).contains(p.x, p.y);
}

void Button::onTouch(const TouchEvent& event) {
    const Touch* touch = event.getTouch(this);
    if (touch == nullptr || !enabled_) {
        return;
    }
    switch (touch->phase) {
    case TouchPhase::Began:
        touchId_ = touch->id;
        showDown(true);
        break;
    case TouchPhase::Moved:
        if (touch->id == touchId_) {
            showDown(isOver(*touch));
        }
        break;
    case TouchPhase::Ended:
        if (touch->id == touchId_) {
            touchId_ = -1;
            // Tested before the skins are swapped back, so the bounds are those of the look the
            // touch ended on. A button already off the stage raises nothing.
            const bool over = isOver(*touch) && stage() != nullptr;
            showDown(false);
            if (over) {
                // Keep the button alive: a listener may take it off the stage and drop it.
                std::shared_ptr<DisplayObject> keep = shared_from_this();
                dispatchEventWith(DisplayEvents::TRIGGERED, true);
            }
        }
        break;
    }
}

} // namespace engine
