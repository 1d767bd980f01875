/*
 * Draws one solid rectangle and keeps its width and height as the collision mask, both starting at
 * (0, 0).
 */
#include "game/view/components/ingame/GatePart.h"

namespace game {

GatePart::GatePart(int width, int height, bool isGateCounter)
    : bmpData_{0, 0, static_cast<double>(width), static_cast<double>(height)}, isGateCounter_(isGateCounter) {
    quad_ = std::make_shared<engine::Quad>(width, height, GATE_COLOR);
    addChild(quad_);
}

GatePart::~GatePart() = default;

} // namespace game
