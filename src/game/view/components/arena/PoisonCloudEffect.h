#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/EventDispatcher.h"
#include "game/view/components/arena/PoisonCloudItem.h"

#include <array>
#include <memory>

namespace game {

// The green puff behind a poison number. The owner adds it and puts it where the puff is to be, then calls
// startEffect(): the eight clouds scatter within 10 units of that point, drift, grow and fade out together
// in 50 frames, and the effect then takes itself off its parent.
class PoisonCloudEffect : public engine::Sprite {
public:
    static constexpr int AMOUNT = 8;
    static constexpr double ALPHA_DECREASE_SPEED = 0.02;
    // Clouds start at most this far from the effect's origin on each axis.
    static constexpr double SCATTER = 10;

    // Makes the eight clouds; nothing moves before startEffect().
    PoisonCloudEffect();
    ~PoisonCloudEffect() override;

    // Scatters the clouds (x, then y, for each in turn) and starts the puff; an effect puffs once only.
    void startEffect();

    bool isRunning() const { return frameListener_ != 0; }
    const std::array<std::shared_ptr<PoisonCloudItem>, AMOUNT>& items() const { return items_; }

private:
    void onEnterFrame();

    std::array<std::shared_ptr<PoisonCloudItem>, AMOUNT> items_;
    int itemsLeft_ = AMOUNT;
    bool started_ = false;
    engine::ListenerId frameListener_ = 0;
};

} // namespace game
