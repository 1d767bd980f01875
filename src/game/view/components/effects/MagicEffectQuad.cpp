/*
 * Passes size and colour to the quad; speeds start at zero.
 */
#include "game/view/components/effects/MagicEffectQuad.h"

namespace game {

MagicEffectQuad::MagicEffectQuad(double width, double height, std::uint32_t color)
    : engine::Quad(width, height, color) {}

} // namespace game
