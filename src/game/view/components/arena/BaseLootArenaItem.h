#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "game/model/LootUtil.h"

#include <cstdint>

namespace game {

// A coin or grapes springing from the monster and falling under gravity. The arena sets it up with the
// stage height and the start point, moves it once a frame and collects it once its y reaches the stage
// height.
class BaseLootArenaItem : public engine::Sprite {
public:
    static constexpr double GRAVITY = 0.4;
    // Start speeds spread over this many units per frame from their kind's start speed.
    static constexpr double START_Y_SPEED_SPREAD = 6;
    static constexpr double START_X_SPEED_SPREAD = 4;

    ~BaseLootArenaItem() override;

    // Moves the item one frame along its flight; nothing here.
    virtual void moveAnimation() {}
    // Keeps the stage height, puts the item at the start point and draws its start speeds; nothing here.
    virtual void setUpItem(std::int32_t /*stageHeight*/, std::int32_t /*startX*/, std::int32_t /*startY*/) {}

    // What the player gets when the item falls off the bottom of the screen.
    LootUtil::ArenaLootKind lootKind() const { return lootKind_; }
    // How many coins or grapes the item is worth: 1, more only when a kill drops more than the arena can
    // show as single items.
    std::int32_t worth() const { return worth_; }
    void setWorth(std::int32_t worth) { worth_ = worth; }
    double currentYSpeed() const { return currentYSpeed_; }
    double currentXSpeed() const { return currentXSpeed_; }
    std::int32_t currentStageHeight() const { return currentStageHeight_; }

protected:
    explicit BaseLootArenaItem(LootUtil::ArenaLootKind lootKind) : lootKind_(lootKind) {}

    // The part of a set-up that every kind shares: the stage height and the start point.
    void startAt(std::int32_t stageHeight, std::int32_t startX, std::int32_t startY);
    // The part of a frame that every kind shares: gravity, then a move by both speeds.
    void fallOneFrame();

    double currentYSpeed_ = 0;
    double currentXSpeed_ = 0;
    std::int32_t currentStageHeight_ = 0;

private:
    LootUtil::ArenaLootKind lootKind_;
    std::int32_t worth_ = 1;
};

} // namespace game
