#include "game/view/popup/score/ScoreItem.h"

#include "art/ArtClasses.h"

namespace game {

ScoreItem::ScoreItem(std::shared_ptr<engine::Image> icon, bool reverse)
    : AmountBadge({.plate = art::ScoreItemLabelBG,
                   .iconMargin = ICON_PADDING,
                   .labelY = LABEL_Y,
                   .labelPlace = LabelPlace::AgainstIcon},
                  std::move(icon), reverse) {}

} // namespace game
