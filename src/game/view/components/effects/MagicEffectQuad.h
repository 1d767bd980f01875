#pragma once

#include "engine/display/Quad.h"

#include <cstdint>

namespace game {

// One square of the glitter effect: a plain coloured quad with its speeds per frame (units, scale, alpha
// and radians).
class MagicEffectQuad : public engine::Quad {
public:
    MagicEffectQuad(double width, double height, std::uint32_t color = 0xffffff);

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
