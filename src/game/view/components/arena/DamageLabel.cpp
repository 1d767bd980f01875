#include "game/view/components/arena/DamageLabel.h"

#include <string>

namespace game {

DamageLabel::DamageLabel(std::int32_t damage, const char* styleName)
    : textLabel_(std::make_shared<engine::Label>(std::to_string(damage))) {
    textLabel_->addStyleName(styleName);
    addChild(textLabel_);
}

DamageLabel::~DamageLabel() = default;

engine::Rectangle DamageLabel::footprint() const {
    const engine::Rectangle text = textLabel_->textBounds();
    if (text.isEmpty()) {
        return {};
    }
    // Scaled about the label's top-left corner, as the label itself is.
    const double scale = largestScaleToCome();
    return {x() + (textLabel_->x() + text.x) * scale, y() + (textLabel_->y() + text.y) * scale,
            text.width * scale, text.height * scale};
}

void DamageLabel::moveAnimation() {
    setY(y() - DMG_LABEL_SPEED);
}

} // namespace game
