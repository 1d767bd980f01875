#include "game/view/popup/score/FramedPortrait.h"

#include "game/ControlledImage.h"

namespace game {

FramedPortrait::FramedPortrait() = default;

FramedPortrait::~FramedPortrait() = default;

void FramedPortrait::setFrame(const ArtClass* frameClass) {
    if (image_) {
        image_->removeFromParent();
        image_.reset();
    }
    frameWidth_ = EMPTY_PORTRAIT_WIDTH;
    frameHeight_ = EMPTY_PORTRAIT_HEIGHT;
    if (frameClass != nullptr) {
        image_ = ControlledImage::fromArt(*frameClass);
        frameWidth_ = image_->width();
        frameHeight_ = image_->height();
        addChildAt(image_, 0);
    }
}

ScoreBadges FramedPortrait::addBadges(std::int32_t distance, std::int32_t damage) {
    return ScoreBadges::addTo(*this, frameWidth_, frameHeight_, distance, damage);
}

} // namespace game
