#include "game/view/components/ingame/HeroTailParticel.h"

#include "game/ControlledImage.h"

namespace game {

HeroTailParticel::HeroTailParticel(const ArtClass& tailArt) {
    image_ = ControlledImage::fromArt(tailArt);
    image_->setWidth(image_->width() / 2);
    image_->setHeight(image_->height() / 2);
    addChild(image_);
    setPivotX(image_->width() / 2);
    setPivotY(image_->height() / 2);
}

HeroTailParticel::~HeroTailParticel() = default;

} // namespace game
