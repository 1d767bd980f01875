#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"

#include <memory>

namespace game {

// One part of a gate pair: an opaque black rectangle with its top-left corner at the part's position, the
// same rectangle being its collision mask. Only the upper part of a pair counts a pass.
class GatePart : public engine::Sprite {
public:
    static constexpr std::uint32_t GATE_COLOR = 0x000000;

    GatePart(int width, int height, bool isGateCounter);
    ~GatePart() override;

    bool isGateCounter() const { return isGateCounter_; }
    // The collision mask in the part's own units, with its top-left corner at (0, 0).
    const engine::Rectangle& bmpData() const { return bmpData_; }
    // The part's box on its parent: the mask at the part's position.
    engine::Rectangle box() const { return {x(), y(), bmpData_.width, bmpData_.height}; }

private:
    std::shared_ptr<engine::Quad> quad_;
    engine::Rectangle bmpData_;
    bool isGateCounter_;
};

} // namespace game
