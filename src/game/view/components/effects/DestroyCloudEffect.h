#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/EventDispatcher.h"
#include "game/view/components/effects/DestroyCloudItem.h"

#include <array>
#include <memory>

namespace game {

// The burst of small clouds when the hero crashes or a monster dies. The caller adds it to a container,
// puts it at the burst's centre and calls startEffect(); the ten clouds scatter within 10 units of the
// centre, drift away, grow and fade out together in 20 frames, and the effect then takes itself off.
class DestroyCloudEffect : public engine::Sprite {
public:
    static constexpr int AMOUNT = 10;
    static constexpr double ALPHA_DECREASE_SPEED = 0.05;
    // Clouds start at most this far from the centre on each axis.
    static constexpr double SCATTER = 10;
    // The clouds are at least half opaque for this many frames after the start.
    static constexpr int HALF_FADED_FRAMES = 10;

    // Makes the ten clouds; nothing moves before startEffect().
    DestroyCloudEffect();
    ~DestroyCloudEffect() override;

    // Scatters the clouds and starts the burst; an effect serves one burst only.
    void startEffect();

    bool isRunning() const { return frameListener_ != 0; }
    // The area, in the effect's own units, that its clouds cover over the next HALF_FADED_FRAMES frames:
    // asked right after the start, all the while they are at least half opaque. A caller keeps it on the
    // screen so that the burst is seen whole.
    engine::Rectangle extentWhileShowing() const;
    const std::array<std::shared_ptr<DestroyCloudItem>, AMOUNT>& items() const { return items_; }

private:
    void onEnterFrame();

    std::array<std::shared_ptr<DestroyCloudItem>, AMOUNT> items_;
    int itemsLeft_ = AMOUNT;
    bool started_ = false;
    engine::ListenerId frameListener_ = 0;
};

} // namespace game
