#pragma once

#include "engine/display/Image.h"
#include "game/view/components/badge/AmountBadge.h"

#include <memory>

namespace game {

// A score badge on the ScoreItemLabelBG plate, on a portrait's upper left corner or, reversed, its upper
// right corner; the amount stands against the icon.
class ScoreItem : public AmountBadge {
public:
    static constexpr double ICON_PADDING = 4;
    static constexpr double LABEL_Y = 2;

    explicit ScoreItem(std::shared_ptr<engine::Image> icon, bool reverse = false);
};

} // namespace game
