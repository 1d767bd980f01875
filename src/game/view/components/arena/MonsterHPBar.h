#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"

#include <cstdint>
#include <memory>

namespace game {

// The monster's hit points over its head: a dark bar with a green fill, inset by BORDER on every side, that
// shrinks towards its left end as the monster loses hit points.
class MonsterHPBar : public engine::Sprite {
public:
    static constexpr double DEFAULT_BAR_HEIGHT = 12;
    static constexpr double BORDER = 2;
    static constexpr double BACKGROUND_ALPHA = 0.75;
    static constexpr std::uint32_t BACKGROUND_COLOR = 0x000000;
    static constexpr std::uint32_t FILL_TOP_COLOR = 0xBEE942;
    static constexpr std::uint32_t FILL_BOTTOM_COLOR = 0x83A12D;

    explicit MonsterHPBar(double barWidth, double barHeight = DEFAULT_BAR_HEIGHT);
    ~MonsterHPBar() override;

    // Fills the bar to the share of hit points left, held within 0..1 (NaN shows an empty bar).
    void updateHP(double fraction);

    double barWidth() const { return barWidth_; }
    double barHeight() const { return barHeight_; }
    const std::shared_ptr<engine::Quad>& background() const { return background_; }
    const std::shared_ptr<engine::Quad>& fill() const { return fill_; }

private:
    double barWidth_;
    double barHeight_;
    std::shared_ptr<engine::Quad> background_;
    std::shared_ptr<engine::Quad> fill_;
};

} // namespace game
