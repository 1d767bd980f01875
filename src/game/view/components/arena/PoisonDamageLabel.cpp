#include "game/view/components/arena/PoisonDamageLabel.h"

#include "game/view/theme/CustomTheme.h"

#include <algorithm>

namespace game {

PoisonDamageLabel::PoisonDamageLabel(std::int32_t damage, std::int32_t startX, std::int32_t startY)
    : DamageLabel(damage, CustomTheme::POISON_DMG_LABEL, START_SPEED, ACCELERATION),
      cloudEffect_(std::make_shared<PoisonCloudEffect>()) {
    textLabel()->setBoxWidth(TEXT_WIDTH);
    textLabel()->setAlpha(START_ALPHA);
    setPosition(startX - TEXT_WIDTH / 2, startY + START_Y_OFFSET);
    cloudEffect_->setPosition(CLOUD_X, CLOUD_Y);
    addChildAt(cloudEffect_, 0);
    cloudEffect_->startEffect();
}

PoisonDamageLabel::~PoisonDamageLabel() = default;

void PoisonDamageLabel::moveAnimation() {
    DamageLabel::moveAnimation();
    textLabel()->setAlpha(std::min(textLabel()->alpha() + ALPHA_SPPED, 1.0));
}

} // namespace game
