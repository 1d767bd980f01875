#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "game/ArtClass.h"
#include "game/view/popup/score/ScoreBadges.h"

#include <cstdint>
#include <memory>

namespace game {

// The hero's framed portrait, as the high score and the arena result pop-ups show it: the frame picture of
// the worn skin, or without one an empty frame's place, with the three score badges on it.
class FramedPortrait : public engine::Sprite {
public:
    // The place the portrait takes when there is no frame picture to show.
    static constexpr double EMPTY_PORTRAIT_WIDTH = 405;
    static constexpr double EMPTY_PORTRAIT_HEIGHT = 205;

    FramedPortrait();
    ~FramedPortrait() override;

    // Shows the picture of `frameClass` (none: the empty frame's place) in place of any earlier one, under
    // everything else on the portrait.
    void setFrame(const ArtClass* frameClass);
    // The distance, damage and level badges at the frame's corners and lower edge; see ScoreBadges.
    ScoreBadges addBadges(std::int32_t distance, std::int32_t damage);

    const std::shared_ptr<engine::Image>& image() const { return image_; }
    double frameWidth() const { return frameWidth_; }
    double frameHeight() const { return frameHeight_; }

private:
    std::shared_ptr<engine::Image> image_;
    double frameWidth_ = EMPTY_PORTRAIT_WIDTH;
    double frameHeight_ = EMPTY_PORTRAIT_HEIGHT;
};

} // namespace game
