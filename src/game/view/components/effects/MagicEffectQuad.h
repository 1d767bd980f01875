#pragma once

#include "engine/display/Quad.h"

#include <cstdint>

namespace game {

// One square of the glitter effect with its speeds per frame (units, scale, alpha and radians), drawn as a
// sparkle of the art: a four-pointed star in its colour, centred on the square and reaching SPARKLE_REACH
// times the square's half width from its centre, its points pinched to a third of that at the waist (two
// thin crossed diamonds, plain colour, no picture).
class MagicEffectQuad : public engine::Quad {
public:
    static constexpr double SPARKLE_REACH = 1.6;
    static constexpr double SPARKLE_WAIST = 1.0 / 3;

    MagicEffectQuad(double width, double height, std::uint32_t color = 0xffffff);

    void draw(engine::Renderer& renderer, const engine::Matrix& world, double alpha) const override;

    double xSpeed() const { return xSpeed_; }
    void setXSpeed(double v) { xSpeed_ = v; }
    double ySpeed() const { return ySpeed_; }
    void setYSpeed(double v) { ySpeed_ = v; }
    double scaleSpeed() const { return scaleSpeed_; }
    void setScaleSpeed(double v) { scaleSpeed_ = v; }
    double alphaSpeed() const { return alphaSpeed_; }
    void setAlphaSpeed(double v) { alphaSpeed_ = v; }
    double rotationSpeed() const { return rotationSpeed_; }
    void setRotationSpeed(double v) { rotationSpeed_ = v; }

private:
    double xSpeed_ = 0;
    double ySpeed_ = 0;
    double scaleSpeed_ = 0;
    double alphaSpeed_ = 0;
    double rotationSpeed_ = 0;
};

} // namespace game
