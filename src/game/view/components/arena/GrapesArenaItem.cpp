#include "game/view/components/arena/GrapesArenaItem.h"

#include "art/ArtClasses.h"
#include "game/ApplicationFacade.h"
#include "game/ControlledImage.h"

namespace game {

GrapesArenaItem::GrapesArenaItem(std::int32_t flyDirection)
    : BaseLootArenaItem(LootUtil::ArenaLootKind::Grapes), image_(ControlledImage::fromArt(art::GrapesIcon)),
      flyDirection_(flyDirection) {
    addChild(image_);
    setPivotX(image_->width() / 2);
    setPivotY(image_->height() / 2);
}

GrapesArenaItem::~GrapesArenaItem() = default;

void GrapesArenaItem::setUpItem(std::int32_t stageHeight, std::int32_t startX, std::int32_t startY) {
    startAt(stageHeight, startX, startY);
    engine::RandomSource& random = ApplicationFacade::getInstance().services().random;
    currentYSpeed_ = START_Y_SPEED + random.next() * START_Y_SPEED_SPREAD;
    // The direction multiplies the whole speed: a draw of 0.5 gives 1 + 0.5 * 4 = 3, so direction
    // -1 flies at -3.
    currentXSpeed_ = flyDirection_ * (START_X_SPEED + random.next() * START_X_SPEED_SPREAD);
}

void GrapesArenaItem::moveAnimation() {
    fallOneFrame();
    setRotation(rotation() + ROTATION_SPEED);
}

} // namespace game
