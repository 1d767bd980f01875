#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "game/ArtClass.h"

#include <array>
#include <memory>

namespace game {

// The moving sky behind every screen. Bottom to top: the sky colour picture stretched over the whole
// background, four clouds drifting left and four landscape strips scrolling left faster; clouds and strips
// each form a ring, so a piece that has left the left edge goes behind the last one.
class AdvancedBackGroundComponent : public engine::Sprite {
public:
    static constexpr double BG_MOVE_SPEED = 0.5;
    static constexpr double CLOUD_MOVE_SPEED = 0.2;
    static constexpr double CLOUD_DISTANCE = 150;
    // Neighbouring landscape strips overlap by this much so that no seam shows.
    static constexpr double STRIP_OVERLAP = 1;
    // The clouds' top edge lies this far above the bottom of the background.
    static constexpr double CLOUD_TOP_FROM_BOTTOM = 300;
    static constexpr int CLOUD_COUNT = 4;
    static constexpr int STRIP_COUNT = 4;

    using Clouds = std::array<std::shared_ptr<engine::Image>, CLOUD_COUNT>;
    using Strips = std::array<std::shared_ptr<engine::Image>, STRIP_COUNT>;

    AdvancedBackGroundComponent(double bgWidth, double bgHeight, const ArtClass& colorBGClass);
    ~AdvancedBackGroundComponent() override;

    // Replaces the sky picture with one of the given art, stretched to the background's size; the clouds
    // and the landscape are left as they are.
    void changeColorBG(const ArtClass& colorBGClass);
    // One frame of movement: the landscape 0.5 units to the left, then the clouds 0.2 units.
    void moveBG();

    double bgWidth() const { return bgWidth_; }
    double bgHeight() const { return bgHeight_; }
    const ArtClass& colorBGClass() const { return *colorBGClass_; }
    const engine::Sprite& skyContainer() const { return *skyContainer_; }
    const std::shared_ptr<engine::Image>& skyImage() const { return skyImage_; }
    const Clouds& clouds() const { return clouds_; }
    const Strips& landscapeStrips() const { return strips_; }

private:
    // Moves every piece of the ring left by `speed`, then examines them in order: one wholly off the left
    // edge goes behind its predecessor in the ring, `gap` after that one's right edge.
    template <std::size_t N>
    static void moveRing(const std::array<std::shared_ptr<engine::Image>, N>& ring, double speed, double gap);

    double bgWidth_;
    double bgHeight_;
    const ArtClass* colorBGClass_;
    std::shared_ptr<engine::Sprite> skyContainer_;
    std::shared_ptr<engine::Image> skyImage_;
    Clouds clouds_;
    Strips strips_;
};

} // namespace game
