#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/EventDispatcher.h"
#include "game/view/FrameHandler.h"
#include "game/view/components/effects/MagicEffectQuad.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

// The glitter that makes a new element appear: the area is cut into 5 × 5 squares of white, light blue or
// yellow, each shown as a small four-pointed sparkle, that drift up and to the left, spin, shrink and fade.
// The caller puts the effect on the area's top-left corner above the area; it runs at once and takes itself
// off after 60 frames.
class MagicAppearEffectComponent : public engine::Sprite {
public:
    static constexpr double MINI_SQUARE_WIDTH = 5;
    static constexpr double MINI_SQUARE_HEIGHT = 5;
    static constexpr int ANIMATIO_DURATION = 60;
    static constexpr std::uint32_t WHITE = 0xFFFFFF;
    static constexpr std::uint32_t LIGHT_BLUE = 0xB4F4FF;
    static constexpr std::uint32_t YELLOW = 0xEED354;
    // A colour roll above this picks the colour it stands for (white, then light blue).
    static constexpr double COLOR_THRESHOLD = 0.3;

    MagicAppearEffectComponent(double areaWidth, double areaHeight);
    ~MagicAppearEffectComponent() override;

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int numSquares() const { return numSquares_; }
    int frameCounter() const { return frameCounter_; }
    bool isRunning() const { return frameHandler_.isRunning(); }
    // The squares row by row; empty once the effect has ended.
    const std::vector<std::shared_ptr<MagicEffectQuad>>& squares() const { return squares_; }

private:
    void onEnterFrame();
    void finish();

    int columns_;
    int rows_;
    int numSquares_ = 0;
    int frameCounter_ = 0;
    std::vector<std::shared_ptr<MagicEffectQuad>> squares_;
    FrameHandler frameHandler_{*this, [this] { onEnterFrame(); }};
};

} // namespace game
