#pragma once

#include "engine/display/Image.h"
#include "game/view/components/arena/BaseLootArenaItem.h"

#include <memory>

namespace game {

// A coin from the monster, its top-left corner at the item's origin; it springs up and to the left.
class CoinArenaItem : public BaseLootArenaItem {
public:
    static constexpr double START_X_SPEED = -1;
    static constexpr double START_Y_SPEED = -9;

    CoinArenaItem();
    ~CoinArenaItem() override;

    // Draws the y speed (-9 up to -3), then the x speed (-5 up to -1).
    void setUpItem(std::int32_t stageHeight, std::int32_t startX, std::int32_t startY) override;
    // Gravity, then a move by both speeds.
    void moveAnimation() override;

    const std::shared_ptr<engine::Image>& image() const { return image_; }

private:
    std::shared_ptr<engine::Image> image_;
};

} // namespace game
