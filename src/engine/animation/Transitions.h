#pragma once

#include <string_view>

// Eases for tweens: each maps the tween's progress t in [0,1] to the share of the move done.
namespace engine::Transitions {

using Ease = double (*)(double);

double linear(double t);
double easeIn(double t);
double easeOut(double t);
// Overshoots the end by about 10% before settling on it.
double easeOutBack(double t);

// Looks an ease up by the name used in the game's data ("linear", "easeIn", "easeOut", "easeOutBack");
// throws std::invalid_argument for any other name.
Ease byName(std::string_view name);

} // namespace engine::Transitions
