/*
 * Wraps one text label holding the damage as a number and, unless a subclass overrides the motion,
 * lifts it by the same distance each call.
 */
#include "game/view/components/arena/DamageLabel.h"

#include <string>

namespace game {

DamageLabel::DamageLabel(std::int32_t damage, const char* styleName)
    : textLabel_(std::make_shared<engine::Label>(std::to_string(damage))) {
    textLabel_->addStyleName(styleName);
    addChild(textLabel_);
}

DamageLabel::~DamageLabel() = default;

void DamageLabel::moveAnimation() {
    setY(y() - DMG_LABEL_SPEED);
}

} // namespace game
