#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "game/ArtClass.h"

#include <memory>

namespace game {

// The hero of the gate run: the skin's hero picture at half its nominal size. Its collision mask is a fully
// opaque rectangle as large as the picture, each side cut to whole units.
class BobbletInGame : public engine::Sprite {
public:
    explicit BobbletInGame(const ArtClass& heroArt);
    ~BobbletInGame() override;

    // The collision mask in the hero's own units, with its top-left corner at (0, 0).
    const engine::Rectangle& bmpData() const { return bmpData_; }
    // The picture's size as shown, before any rotation of the hero.
    double imageWidth() const { return imageWidth_; }
    double imageHeight() const { return imageHeight_; }
    const std::shared_ptr<engine::Image>& image() const { return image_; }

private:
    std::shared_ptr<engine::Image> image_;
    double imageWidth_ = 0;
    double imageHeight_ = 0;
    engine::Rectangle bmpData_;
};

} // namespace game
