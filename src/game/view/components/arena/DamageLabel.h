#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/ui/Label.h"

#include <cstdint>
#include <memory>

namespace game {

// A damage number rising from the monster: one text label showing the damage in full, styled by the theme
// when it reaches the stage. The arena moves it once a frame and takes it off once its y is 0 or less.
class DamageLabel : public engine::Sprite {
public:
    static constexpr double DMG_LABEL_SPEED = 8;

    // The text label lists `styleName`, the text style it is to be drawn in. The label rises at `startSpeed`,
    // `acceleration` faster each frame; by default at a steady DMG_LABEL_SPEED.
    DamageLabel(std::int32_t damage, const char* styleName, double startSpeed = DMG_LABEL_SPEED,
                double acceleration = 0);
    ~DamageLabel() override;

    // Moves the label one frame on its way up: speeds up by its acceleration, then rises by the new speed.
    virtual void moveAnimation();

    // The largest scale the label is still to be drawn at; a critical number swells before it rises.
    virtual double largestScaleToCome() const { return scaleX(); }
    // Where the drawn digits lie, in the parent's units, at the largest scale still to come (empty until the
    // theme has styled the text). The arena keeps this rectangle on the screen and clear of other numbers.
    engine::Rectangle footprint() const;

    const std::shared_ptr<engine::Label>& textLabel() const { return textLabel_; }
    double currentSpeed() const { return currentSpeed_; }

protected:
    // Puts the label at a random spot over the monster: xOffset + r * xSpread right of startX and yOffset +
    // r * ySpread below startY (r drawn for x, then for y).
    void placeAtRandom(std::int32_t startX, std::int32_t startY, double xOffset, double xSpread,
                       double yOffset, double ySpread);

private:
    std::shared_ptr<engine::Label> textLabel_;
    double currentSpeed_;
    double acceleration_;
};

} // namespace game
