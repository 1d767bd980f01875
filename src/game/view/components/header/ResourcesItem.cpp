#include "game/view/components/header/ResourcesItem.h"

#include "art/ArtClasses.h"

namespace game {

ResourcesItem::ResourcesItem(std::shared_ptr<engine::Image> icon, bool reverse)
    : AmountBadge({.plate = art::ResourcesLabelBG,
                   .iconMargin = ICON_MARGIN,
                   .labelY = LABEL_Y,
                   .labelPlace = LabelPlace::AtPlateEnd},
                  std::move(icon), reverse) {}

} // namespace game
