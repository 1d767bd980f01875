#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/EventDispatcher.h"
#include "game/view/FrameHandler.h"
#include "game/view/components/effects/CloudItem.h"

#include <memory>
#include <vector>

namespace game {

// A puff of small clouds: the hero's crash and a monster's death (DestroyCloudEffect), the poison behind a
// poison number (PoisonCloudEffect). The owner adds it, puts it where the puff is to be and calls
// startEffect(): the clouds scatter within SCATTER units of that point, drift, grow and fade out together,
// and the effect then takes itself off its parent.
class CloudEffect : public engine::Sprite {
public:
    // Clouds start at most this far from the effect's origin on each axis.
    static constexpr double SCATTER = 10;

    // Which way the clouds are scattered and stacked: from the first made to the last, staying as made,
    // or from the last to the first, each brought to the top, so that their stacking ends reversed.
    enum class ScatterOrder { AsMade, LastToFirstOnTop };
    // What makes one kind of puff its own.
    struct Kind {
        // Makes one cloud of this kind (it draws its speeds as it is made).
        std::shared_ptr<CloudItem> (*makeItem)();
        int amount;
        double alphaDecreaseSpeed;
        ScatterOrder scatterOrder;
    };

    // Makes the clouds (each draws its speeds in turn); nothing moves before startEffect().
    explicit CloudEffect(const Kind& kind);
    ~CloudEffect() override;

    // Scatters the clouds (x, then y, for each in turn) and starts the puff; an effect puffs once only.
    void startEffect();

    bool isRunning() const { return frameHandler_.isRunning(); }
    // The clouds in the order they were made.
    const std::vector<std::shared_ptr<CloudItem>>& items() const { return items_; }

private:
    void onEnterFrame();

    double alphaDecreaseSpeed_;
    ScatterOrder scatterOrder_;
    std::vector<std::shared_ptr<CloudItem>> items_;
    std::size_t itemsLeft_;
    bool started_ = false;
    FrameHandler frameHandler_{*this, [this] { onEnterFrame(); }};
};

} // namespace game
