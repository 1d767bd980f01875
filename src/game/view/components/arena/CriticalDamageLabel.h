#pragma once

#include "game/view/components/arena/DamageLabel.h"

namespace game {

// The number of a critical hit: it appears at a random spot over the monster, swells to 1.5 times its size
// and back about its top-left corner in place (5 frames each way), then rises ever faster.
class CriticalDamageLabel : public DamageLabel {
public:
    static constexpr double START_SPEED = 1;
    static constexpr double ACCELERATION = 0.05;
    static constexpr double SCALA_ACCELERATION = 0.1;
    static constexpr double MAX_SCALA = 1.5;
    static constexpr double MIN_SCALA = 1;
    // The area it starts in, about the monster (see placeAtRandom).
    static constexpr double START_X_OFFSET = -70;
    static constexpr double START_X_SPREAD = 140;
    static constexpr double START_Y_OFFSET = -170;
    static constexpr double START_Y_SPREAD = 130;

    enum class Phase { Grow, Shrink, Rise };

    // startX and startY: the monster's left edge and top.
    CriticalDamageLabel(std::int32_t damage, std::int32_t startX, std::int32_t startY);

    // One step of the phase it is in: grow, shrink, or speed up by ACCELERATION and rise by the new speed.
    void moveAnimation() override;
    // MAX_SCALA until the swell is over, then its own scale.
    double largestScaleToCome() const override { return phase_ == Phase::Rise ? currentScale_ : MAX_SCALA; }

    Phase phase() const { return phase_; }
    double currentScale() const { return currentScale_; }

private:
    Phase phase_ = Phase::Grow;
    double currentScale_ = MIN_SCALA;
};

} // namespace game
