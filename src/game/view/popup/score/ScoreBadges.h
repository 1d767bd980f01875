#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "game/view/popup/score/LevelItem.h"
#include "game/view/popup/score/ScoreItem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

// The three badges on a hero's framed portrait, as the high score and the arena result pop-ups show them:
// the distance (karma icon) at the portrait's upper left corner, the damage (damage icon, reversed) with
// its plate ending on the portrait's right edge, and the level badge centred on the portrait's lower edge,
// its middle LEVEL_ITEM_BOTTOM_OFFSET above it.
struct ScoreBadges {
    static constexpr double LEVEL_ITEM_BOTTOM_OFFSET = 8;
    static constexpr const char* LEVEL_PREFIX = "Lvl ";

    // The level badge's text: LEVEL_PREFIX and the level.
    static std::string levelText(std::int32_t level);

    // Adds the three to the portrait of the given size; the level badge's text is the caller's.
    static ScoreBadges addTo(engine::Sprite& portrait, double portraitWidth, double portraitHeight,
                             std::int32_t distance, std::int32_t damage);

    std::shared_ptr<ScoreItem> distance;
    std::shared_ptr<ScoreItem> damage;
    std::shared_ptr<LevelItem> level;
};

} // namespace game
