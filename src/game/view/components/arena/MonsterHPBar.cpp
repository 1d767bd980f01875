/*
 * Draws a translucent background quad under a gradient fill and shows the hit points by resizing
 * the fill alone.
 */
#include "game/view/components/arena/MonsterHPBar.h"

#include <algorithm>
#include <cmath>

namespace game {

// A bar no larger than its two borders gets a fill of size 0 instead of a negative one.
MonsterHPBar::MonsterHPBar(double barWidth, double barHeight)
    : barWidth_(barWidth), barHeight_(barHeight),
      background_(std::make_shared<engine::Quad>(barWidth, barHeight, BACKGROUND_COLOR)),
      fill_(std::make_shared<engine::Quad>(std::max(0.0, barWidth - 2 * BORDER),
                                           std::max(0.0, barHeight - 2 * BORDER), FILL_TOP_COLOR)) {
    background_->setAlpha(BACKGROUND_ALPHA);
    addChild(background_);
    // Corners 2 and 3 are the bottom ones.
    fill_->setVertexColor(2, FILL_BOTTOM_COLOR);
    fill_->setVertexColor(3, FILL_BOTTOM_COLOR);
    fill_->setPosition(BORDER, BORDER);
    addChild(fill_);
}

MonsterHPBar::~MonsterHPBar() = default;

void MonsterHPBar::updateHP(double fraction) {
    // NaN is tested first because the comparisons inside clamp would let it through.
    const double share = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    // A bar 104 wide has 100 inside its borders, so a share of 0.25 makes the fill 25 wide.
    fill_->setQuadSize(std::max(0.0, barWidth_ - 2 * BORDER) * share, fill_->quadHeight());
}

} // namespace game
