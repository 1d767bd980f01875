#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/ui/Label.h"

#include <cstdint>
#include <memory>

namespace game {

// One amount of the header: the plate, an icon at one end and the abbreviated amount beside it. Normally
// the icon stands at the left end; reversed (for the right edge of the stage) the plate is mirrored and the
// icon stands at the right end. The item spans 0 to the plate's width either way.
class ResourcesItem : public engine::Sprite {
public:
    // How far the icon stands from its end of the plate.
    static constexpr double ICON_MARGIN = 5;
    // How far the amount's text is lowered in its box, so that it sits in the middle of the plate.
    static constexpr double LABEL_Y = 2;

    explicit ResourcesItem(std::shared_ptr<engine::Image> icon, bool reverse = false);
    ~ResourcesItem() override;

    // Shows the amount abbreviated ("12k", "2.50M").
    void setValue(std::int32_t value);

    bool reverse() const { return reverse_; }
    const std::shared_ptr<engine::Image>& background() const { return background_; }
    const std::shared_ptr<engine::Image>& icon() const { return icon_; }
    const std::shared_ptr<engine::Label>& label() const { return label_; }

private:
    bool reverse_;
    std::shared_ptr<engine::Image> background_;
    std::shared_ptr<engine::Image> icon_;
    std::shared_ptr<engine::Label> label_;
};

} // namespace game
