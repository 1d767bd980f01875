#include "game/view/components/arena/CoinArenaItem.h"

#include "art/ArtClasses.h"
#include "game/ApplicationFacade.h"
#include "game/ControlledImage.h"

namespace game {

CoinArenaItem::CoinArenaItem()
    : BaseLootArenaItem(LootUtil::ArenaLootKind::Coin), image_(ControlledImage::fromArt(art::GoldIcon)) {
    addChild(image_);
}

CoinArenaItem::~CoinArenaItem() = default;

void CoinArenaItem::setUpItem(std::int32_t stageHeight, std::int32_t startX, std::int32_t startY) {
    startAt(stageHeight, startX, startY);
    engine::RandomSource& random = ApplicationFacade::getInstance().services().random;
    // A draw of 0.5 gives -9 + 0.5 * 6 = -6. Swapping this line with the next would change the
    // flight that a given random sequence yields.
    currentYSpeed_ = START_Y_SPEED + random.next() * START_Y_SPEED_SPREAD;
    // The spread is subtracted so that the coin keeps flying left: a draw of 0.5 gives -1 - 2 =
    // -3.
    currentXSpeed_ = START_X_SPEED - random.next() * START_X_SPEED_SPREAD;
}

void CoinArenaItem::moveAnimation() {
    fallOneFrame();
}

} // namespace game
