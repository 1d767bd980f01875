#include "game/view/components/ingame/BobbletInGame.h"

#include "engine/core/Saturating.h"
#include "game/ControlledImage.h"

#include <cstdint>

namespace game {

BobbletInGame::BobbletInGame(const ArtClass& heroArt) {
    image_ = ControlledImage::fromArt(heroArt);
    image_->setWidth(image_->width() / 2);
    image_->setHeight(image_->height() / 2);
    addChild(image_);
    imageWidth_ = image_->width();
    imageHeight_ = image_->height();
    bmpData_ = {0, 0, static_cast<double>(engine::saturatingCast<std::int32_t>(imageWidth_)),
                static_cast<double>(engine::saturatingCast<std::int32_t>(imageHeight_))};
}

BobbletInGame::~BobbletInGame() = default;

} // namespace game
