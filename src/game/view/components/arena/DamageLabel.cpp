#include "game/view/components/arena/DamageLabel.h"

#include "game/ApplicationFacade.h"

#include <string>

namespace game {

DamageLabel::DamageLabel(std::int32_t damage, const char* styleName, double startSpeed, double acceleration)
    : textLabel_(std::make_shared<engine::Label>(std::to_string(damage))), currentSpeed_(startSpeed),
      acceleration_(acceleration) {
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
    currentSpeed_ += acceleration_;
    setY(y() - currentSpeed_);
}

void DamageLabel::placeAtRandom(std::int32_t startX, std::int32_t startY, double xOffset, double xSpread,
                                double yOffset, double ySpread) {
    engine::RandomSource& random = ApplicationFacade::getInstance().services().random;
    const double x = startX + xOffset + random.next() * xSpread;
    const double y = startY + yOffset + random.next() * ySpread;
    setPosition(x, y);
}

} // namespace game
