#pragma once

#include "game/view/components/arena/DamageLabel.h"
#include "game/view/components/arena/PoisonCloudEffect.h"

#include <memory>

namespace game {

// The number of a poison tick: a text TEXT_WIDTH wide centred on startX, fading in from half opacity while
// it rises ever faster, with a green puff starting behind it at once.
class PoisonDamageLabel : public DamageLabel {
public:
    static constexpr double TEXT_WIDTH = 250;
    static constexpr double START_Y_OFFSET = -70;
    static constexpr double START_ALPHA = 0.5;
    static constexpr double ALPHA_SPPED = 0.05;
    static constexpr double START_SPEED = 1;
    static constexpr double ACCELERATION = 0.04;
    // Where the puff sits inside the label.
    static constexpr double CLOUD_X = 120;
    static constexpr double CLOUD_Y = 7;

    // startX and startY: the monster's centre x and top.
    PoisonDamageLabel(std::int32_t damage, std::int32_t startX, std::int32_t startY);
    ~PoisonDamageLabel() override;

    // Speeds up by ACCELERATION, rises by the new speed and makes the text ALPHA_SPPED more opaque (up to 1).
    void moveAnimation() override;

    const std::shared_ptr<PoisonCloudEffect>& cloudEffect() const { return cloudEffect_; }

private:
    std::shared_ptr<PoisonCloudEffect> cloudEffect_;
};

} // namespace game
