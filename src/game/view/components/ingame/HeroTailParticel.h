#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "game/ArtClass.h"

#include <memory>

namespace game {

// One particle of the hero's tail in the gate run: the skin's tail picture at half its nominal size, turning
// and scaling about its centre.
class HeroTailParticel : public engine::Sprite {
public:
    explicit HeroTailParticel(const ArtClass& tailArt);
    ~HeroTailParticel() override;

    const std::shared_ptr<engine::Image>& image() const { return image_; }

private:
    std::shared_ptr<engine::Image> image_;
};

} // namespace game
