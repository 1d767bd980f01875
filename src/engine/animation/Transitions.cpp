/*
 * Holds the curves that shape a tween's progress and a table to find them by name. Each curve
 * gives 0 at 0 and 1 at 1.
 */
#include "engine/animation/Transitions.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine::Transitions {

double linear(double t) {
    return t;
}

double easeIn(double t) {
    return t * t * t;
}

double easeOut(double t) {
    // This is easeIn turned around: halfway, easeIn gives 0.125 and this gives 0.875.
    const double u = t - 1.0;
    return u * u * u + 1.0;
}

double easeOutBack(double t) {
    constexpr double OVERSHOOT = 1.70158;
    const double u = t - 1.0;
    // At t = 0.5, u is -0.5 and the result is about 1.088, already past the end.
    return u * u * ((OVERSHOOT + 1.0) * u + OVERSHOOT) + 1.0;
}

Ease byName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Ease>, 4> EASES{{
        {"linear", linear},
        {"easeIn", easeIn},
        {"easeOut", easeOut},
        {"easeOutBack", easeOutBack},
    }};
    for (const auto& [easeName, ease] : EASES) {
        if (easeName == name) {
            return ease;
        }
    }
    throw std::invalid_argument("unknown ease \"" + std::string(name) + "\"");
}

} // namespace engine::Transitions
