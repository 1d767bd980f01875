/*
 * Finds the button under the pointer by walking up from the object hit, and moves the hover flag
 * from the previous button to it.
 */
#include "engine/ui/PointerHover.h"

#include "engine/display/Stage.h"
#include "engine/ui/Button.h"

namespace engine {

void PointerHover::update(Stage& stage, std::optional<Point> stagePoint) {
    std::shared_ptr<Button> under;
    if (stagePoint) {
        for (DisplayObject* o = stage.hitTest(*stagePoint); o != nullptr; o = o->parent()) {
            if (auto* button = dynamic_cast<Button*>(o)) {
                if (button->canBePressed()) {
                    under = std::static_pointer_cast<Button>(button->shared_from_this());
                }
                // The nearest button ends the search even when it cannot be pressed, so a button
                // further out is not lit in its place.
                break;
            }
        }
    }
    light(under);
}

Button* PointerHover::button() const {
    const std::shared_ptr<DisplayObject> lit = lit_.lock();
    // The cast holds because light() stores nothing but buttons; a destroyed one reads as none.
    return lit ? static_cast<Button*>(lit.get()) : nullptr;
}

void PointerHover::light(const std::shared_ptr<Button>& button) {
    Button* before = this->button();
    if (before == button.get()) {
        return;
    }
    if (before != nullptr) {
        before->setHovered(false);
    }
    if (button) {
        button->setHovered(true);
    }
    lit_ = button;
}

} // namespace engine
