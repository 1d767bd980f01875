#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/render/Texture.h"

#include <memory>

namespace game {

// An opaque plate of the pop-ups' family at any size, under a pop-up's content or a notice: the plate
// picture (PopUpPlateBg) cut in nine, its corners drawn at their own size and its edges and middle
// stretched, so that the rounded corners, the outline and the gold rim keep their weight.
class PopUpPlate : public engine::DisplayObject {
public:
    // The picture's corners are this many units square; a plate is at least twice as wide and high.
    static constexpr double CORNER = 20;
    // The picture's body colour (#3b2f78), for a plate shown before the pictures are drawn.
    static constexpr std::uint8_t FLAT_RED = 0x3b, FLAT_GREEN = 0x2f, FLAT_BLUE = 0x78;

    PopUpPlate(double width, double height);
    ~PopUpPlate() override;

    double plateWidth() const { return width_; }
    double plateHeight() const { return height_; }

    engine::Rectangle getBounds(const engine::DisplayObject* targetSpace) const override;
    void draw(engine::Renderer& renderer, const engine::Matrix& world, double alpha) const override;

private:
    std::shared_ptr<engine::Texture> texture_;
    double width_;
    double height_;
};

} // namespace game
