/*
 * Gives loot items their shared start and their shared frame of falling.
 */
#include "game/view/components/arena/BaseLootArenaItem.h"

namespace game {

BaseLootArenaItem::~BaseLootArenaItem() = default;

void BaseLootArenaItem::startAt(std::int32_t stageHeight, std::int32_t startX, std::int32_t startY) {
    currentStageHeight_ = stageHeight;
    setPosition(startX, startY);
}

void BaseLootArenaItem::fallOneFrame() {
    // Gravity goes in before the move, so a start speed of -9 lifts the item by 8.6 in its first
    // frame.
    currentYSpeed_ += GRAVITY;
    setPosition(x() + currentXSpeed_, y() + currentYSpeed_);
}

} // namespace game
