#pragma once

#include "engine/display/Image.h"
#include "game/view/components/arena/BaseLootArenaItem.h"

#include <cstdint>
#include <memory>

namespace game {

// Grapes from the monster, the item's origin at the picture's centre; they spring up in their fly direction
// (-1 left, 1 right) and spin as they fly.
class GrapesArenaItem : public BaseLootArenaItem {
public:
    static constexpr double START_X_SPEED = 1;
    static constexpr double START_Y_SPEED = -9;
    static constexpr double ROTATION_SPEED = 0.1;
    static constexpr std::int32_t DEFAULT_FLY_DIRECTION = -1;

    explicit GrapesArenaItem(std::int32_t flyDirection = DEFAULT_FLY_DIRECTION);
    ~GrapesArenaItem() override;

    // Draws the y speed (-9 up to -3), then the x speed (1 up to 5 times the fly direction).
    void setUpItem(std::int32_t stageHeight, std::int32_t startX, std::int32_t startY) override;
    // Gravity, a move by both speeds and ROTATION_SPEED more rotation.
    void moveAnimation() override;

    std::int32_t flyDirection() const { return flyDirection_; }
    const std::shared_ptr<engine::Image>& image() const { return image_; }

private:
    std::shared_ptr<engine::Image> image_;
    std::int32_t flyDirection_;
};

} // namespace game
