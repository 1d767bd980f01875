#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "game/ArtClass.h"

#include <memory>

namespace game {

// A thrown star on its way from the hero to the monster. Its origin is the picture's centre, so that it
// spins in place; whether it misses is settled by the arena's controller before the throw.
class ShurikenArenaComponent : public engine::Sprite {
public:
    explicit ShurikenArenaComponent(const ArtClass& shurikenClass);
    ~ShurikenArenaComponent() override;

    bool miss() const { return miss_; }
    void setMiss(bool value) { miss_ = value; }
    // Radians added to the rotation every frame.
    double rotationSpeed() const { return rotationSpeed_; }
    void setRotationSpeed(double value) { rotationSpeed_ = value; }

    const std::shared_ptr<engine::Image>& image() const { return image_; }

private:
    std::shared_ptr<engine::Image> image_;
    bool miss_ = false;
    double rotationSpeed_ = 0;
};

} // namespace game
