#pragma once

#include "engine/display/Image.h"
#include "game/view/components/badge/AmountBadge.h"

#include <memory>

namespace game {

// One amount of the header on the ResourcesLabelBG plate, for the left edge of the stage or, reversed, for
// the right edge; the amount ends at the plate's end away from the icon.
class ResourcesItem : public AmountBadge {
public:
    static constexpr double ICON_MARGIN = 5;
    // Lowers the amount into the middle of the plate.
    static constexpr double LABEL_Y = 2;

    explicit ResourcesItem(std::shared_ptr<engine::Image> icon, bool reverse = false);
};

} // namespace game
