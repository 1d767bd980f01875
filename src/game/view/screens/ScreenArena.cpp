#include "game/view/screens/ScreenArena.h"

#include "art/ArtClasses.h"
#include "engine/core/Saturating.h"
#include "game/ApplicationFacade.h"
#include "game/ControlledImage.h"
#include "game/SoundManager.h"
#include "game/TextureManager.h"
#include "game/view/components/arena/CriticalDamageLabel.h"
#include "game/view/components/arena/NormalDamageLabel.h"
#include "game/view/components/arena/PoisonDamageLabel.h"
#include "game/view/events/ShurikenHitEvent.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

std::shared_ptr<engine::Image> imageOf(const ArtClass& art, double scaleX = 1) {
    auto image = ControlledImage::fromArt(art, scaleX);
    image->setTouchable(false);
    return image;
}

std::shared_ptr<engine::Sprite> newLayer() {
    auto layer = std::make_shared<engine::Sprite>();
    layer->setTouchable(false);
    return layer;
}

// Takes the element off the list (keeping the order of the rest) and off its layer.
template <class T> void takeOff(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& element) {
    element->removeFromParent();
    list.erase(std::find(list.begin(), list.end(), element));
}

// How far to move [start, start + length) so that it lies within [0, limit); what is longer than the limit
// starts at 0.
double shiftInside(double start, double length, double limit) {
    double shift = 0;
    if (start + length > limit) {
        shift = limit - (start + length);
    }
    if (start + shift < 0) {
        shift = -start;
    }
    return shift;
}

bool overlaps(const engine::Rectangle& a, const engine::Rectangle& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

} // namespace

ScreenArena::ScreenArena() {
    // This only reserves room to avoid early reallocation; the lists may grow beyond it.
    shurikens_.reserve(LIST_CAPACITY);
    labels_.reserve(LIST_CAPACITY);
    lootItems_.reserve(LIST_CAPACITY);
}

ScreenArena::~ScreenArena() = default;

void ScreenArena::initialize() {
    const double w = screenWidth();
    const double h = screenHeight();
    setTouchable(false);

    leftRamp_ = imageOf(art::BlackRamp);
    leftRamp_->setPosition(0, h - leftRamp_->height());
    addChild(leftRamp_);
    rightRamp_ = imageOf(art::BlackRamp, -1);
    const engine::Rectangle mirrored = rightRamp_->getBounds(nullptr);
    // The mirrored ramp doesn't start at its x, so its right edge is measured while it is unplaced
    // and then moved to `w`. If its bounds run from -200 to 0, the edge is 0 and x becomes `w`.
    rightRamp_->setPosition(w - (mirrored.x + mirrored.width), h - rightRamp_->height());
    addChild(rightRamp_);

    shurikenLayer_ = newLayer();
    critLabelLayer_ = newLayer();
    poisonLabelLayer_ = newLayer();
    normalLabelLayer_ = newLayer();
    lootLayer_ = newLayer();
    // Later children are drawn over earlier ones, so loot lies above the labels and the labels
    // above the shurikens. The hero and the monster are added later and cover all five layers.
    for (const auto& layer :
         {shurikenLayer_, critLabelLayer_, poisonLabelLayer_, normalLabelLayer_, lootLayer_}) {
        addChild(layer);
    }

    treasureAndShovel_ = imageOf(art::TreasureAndShovel);
    treasureAndShovel_->setPosition(w - rightRamp_->width() / TREASURE_RAMP_DIVISOR,
                                    rightRampTop() - treasureAndShovel_->height());
    treasureAndShovel_->setVisible(false);
    addChild(treasureAndShovel_);
}

double ScreenArena::rightRampTop() const {
    return rightRamp_ ? rightRamp_->y() : screenHeight();
}

// Without a monster these positions fall back to the screen's right edge and the ramp's top, so
// the hit line, labels and loot still have usable values. A killed monster is only hidden, so its
// place remains available for loot.
double ScreenArena::monsterLeft() const {
    return monsterImage_ ? monsterImage_->x() : screenWidth();
}

double ScreenArena::monsterTop() const {
    return monsterImage_ ? monsterImage_->y() : rightRampTop();
}

double ScreenArena::monsterCentreX() const {
    return monsterImage_ ? monsterImage_->x() + monsterImage_->width() / 2 : screenWidth();
}

// Replaces the hero picture; a skin without a picture leaves none, and shurikens then start from
// the left screen edge and the ramp's top.
void ScreenArena::setUpForSkin(const SkinData& skinData) {
    if (heroImage_) {
        heroImage_->removeFromParent();
        heroImage_.reset();
    }
    if (skinData.heroSkin_Class() == nullptr) {
        return;
    }
    heroImage_ = imageOf(*skinData.heroSkin_Class());
    heroImage_->setPosition(leftRamp_->x() + leftRamp_->width() / HERO_RAMP_DIVISOR,
                            leftRamp_->y() - heroImage_->height());
    // Above the treasure, below the monster.
    addChildAt(heroImage_, getChildIndex(treasureAndShovel_.get()) + 1);
}

void ScreenArena::setUpForMonster(const MonsterData& monsterData) {
    // A generic lambda, because the health bar's pointer type differs from that of the images.
    const auto takeAway = [](auto& element) {
        if (element) {
            element->removeFromParent();
            element.reset();
        }
    };
    takeAway(monsterImage_);
    takeAway(monsterFrozenImage_);
    takeAway(freezCristals_);
    takeAway(hpBar_);
    if (monsterData.monsterImageClass() == nullptr) {
        return;
    }
    const double w = screenWidth();
    const double bottom = rightRampTop();
    monsterImage_ = imageOf(*monsterData.monsterImageClass());
    // Subtracting half the width puts the picture's centre, not its edge, at a fixed distance from
    // the right, so monsters of different widths share one centre line.
    monsterImage_->setPosition(w - MONSTER_RAMP_SHARE * rightRamp_->width() - monsterImage_->width() / 2,
                               bottom - monsterImage_->height());
    addChild(monsterImage_);
    const double centreX = monsterCentreX();

    // The frozen picture is optional; without one the pointer stays null, which applyFreez() and
    // killMonster() check for.
    if (monsterData.monsterFreozenImageClass() != nullptr) {
        monsterFrozenImage_ = imageOf(*monsterData.monsterFreozenImageClass());
        monsterFrozenImage_->setPosition(centreX - monsterFrozenImage_->width() / 2,
                                         bottom - monsterFrozenImage_->height());
        monsterFrozenImage_->setVisible(false);
        addChild(monsterFrozenImage_);
    }

    freezCristals_ = imageOf(art::FreezCristals);
    freezCristals_->setPosition(centreX - freezCristals_->width() / 2, bottom - freezCristals_->height());
    freezCristals_->setVisible(false);
    addChild(freezCristals_);

    // The width is capped first and then cut to whole pixels: a share of 83.6 gives 83.
    const double barWidth =
        std::trunc(std::min(monsterImage_->width() * HP_BAR_WIDTH_SHARE, HP_BAR_MAX_WIDTH));
    hpBar_ = std::make_shared<MonsterHPBar>(barWidth, HP_BAR_HEIGHT);
    hpBar_->setTouchable(false);
    hpBar_->setPosition(centreX - barWidth / 2, monsterImage_->y() - HP_BAR_GAP);
    hpBar_->updateHP(1);
    addChild(hpBar_);
}

void ScreenArena::startArena() {
    monsterIsDead_ = false;
    outOfKarma_ = false;
    noMoreLootAvailable_ = true;
    shurikenFrameCounter_ = 0;
    poisonFrameCounter_ = 0;
    lootFrameCounter_ = 0;
    currentPoisonTickFrames_ = POISON_TICKS_FRAMES;
    actuelShurikenPaddingSpeed_ = SHURIKENS_FRAMES_MAX_PADDING;
    currentLootFrameTicks_ = LOOT_TICKS_FRAMES;
    waitingForShurikenData_ = false;
    waitingForPoisonTrigger_ = false;
    frameHandler_.start();
}

void ScreenArena::onEnterFrame() {
    if (!monsterIsDead_) {
        shurikenFrameCounter_ = engine::saturatingAdd(shurikenFrameCounter_, 1);
        poisonFrameCounter_ = engine::saturatingAdd(poisonFrameCounter_, 1);
        if (shurikenFrameCounter_ >= actuelShurikenPaddingSpeed_ && !waitingForShurikenData_) {
            waitingForShurikenData_ = true;
            dispatchEvent(askShurikenEvent_);
            actuelShurikenPaddingSpeed_ =
                std::max(SHURIKENS_FRAMES_MIN_PADDING,
                         actuelShurikenPaddingSpeed_ + SHURIKENS_FRAMES_PADDING_VELOCITY);
        }
        if (poisonFrameCounter_ >= currentPoisonTickFrames_ && !waitingForPoisonTrigger_) {
            waitingForPoisonTrigger_ = true;
            dispatchEvent(askPoisonEvent_);
            if (poisonFrameCounter_ == 0 && shurikens_.empty()) {
                currentPoisonTickFrames_ = static_cast<int>(POISON_TICKS_FRAMES / POISON_FAST_TICKS_DIVISOR);
            }
        }
    }
    // Read afresh: a poison tick above may just have killed the monster.
    if (monsterIsDead_) {
        lootFrameCounter_ = engine::saturatingAdd(lootFrameCounter_, 1);
        if (lootFrameCounter_ >= currentLootFrameTicks_ && !waitingForLootTrigger_) {
            waitingForLootTrigger_ = true;
            dispatchEvent(askLootEvent_);
        }
    }

    moveShurikens();
    moveLabels();
    moveLoot();

    if (shurikens_.empty() && (monsterIsDead_ || outOfKarma_) && labels_.empty() && lootItems_.empty() &&
        noMoreLootAvailable_) {
        frameHandler_.stop();
        dispatchEventWith(FIGHT_OVER);
    }
}

void ScreenArena::moveShurikens() {
    const double w = screenWidth();
    // With the monster dead, shurikens that would have hit fly on to the right screen edge and are
    // removed there without a hit event.
    const double hitLine = monsterIsDead_ ? w : monsterCentreX();
    // At most one miss and one hit are handled per frame, the furthest right of each. With the hit
    // line at 500 and shurikens at 505 and 510, the one at 510 hits now and the other in the next
    // frame.
    ShurikenArenaComponent* leaving = nullptr;
    ShurikenArenaComponent* hitting = nullptr;
    for (const auto& shuriken : shurikens_) {
        shuriken->setX(shuriken->x() + SHURIKENS_SPEED);
        shuriken->setRotation(shuriken->rotation() + shuriken->rotationSpeed());
        if (shuriken->alpha() < 1) {
            shuriken->setAlpha(shuriken->alpha() + SHURIKEN_ALPHA_SPEED);
        }
        // Of equal x the later one in the list is chosen.
        if (shuriken->miss()) {
            if (shuriken->x() >= w && (leaving == nullptr || shuriken->x() >= leaving->x())) {
                leaving = shuriken.get();
            }
        } else if (shuriken->x() >= hitLine && (hitting == nullptr || shuriken->x() >= hitting->x())) {
            hitting = shuriken.get();
        }
    }
    // Finds the owning pointer for a bare one and returns a copy. Removal waits until the loop
    // above is done, because erasing inside it would invalidate the iteration.
    const auto find = [this](const ShurikenArenaComponent* s) {
        return *std::find_if(shurikens_.begin(), shurikens_.end(),
                             [s](const auto& e) { return e.get() == s; });
    };
    if (leaving != nullptr) {
        takeOff(shurikens_, find(leaving));
    }
    if (hitting != nullptr) {
        // The copy keeps the shuriken alive for the event after it has left the list and its
        // layer.
        const std::shared_ptr<ShurikenArenaComponent> shuriken = find(hitting);
        takeOff(shurikens_, shuriken);
        if (!monsterIsDead_) {
            ShurikenHitEvent hit(shuriken);
            dispatchEvent(hit);
        }
    }
}

void ScreenArena::moveLabels() {
    for (const auto& label : labels_) {
        label->moveAnimation();
    }
    // Searches from the newest label back and removes at most one per frame; any other label past
    // the top waits for a later frame.
    for (auto it = labels_.rbegin(); it != labels_.rend(); ++it) {
        if ((*it)->y() <= 0) {
            const std::shared_ptr<DamageLabel> label = *it;
            takeOff(labels_, label);
            // Erasing invalidates the iterator, so the loop must stop here.
            break;
        }
    }
}

void ScreenArena::moveLoot() {
    const double h = screenHeight();
    for (const auto& item : lootItems_) {
        item->moveAnimation();
    }
    for (auto it = lootItems_.rbegin(); it != lootItems_.rend(); ++it) {
        if ((*it)->y() >= h) {
            // The copy keeps the item alive, as its kind and worth are read after its removal.
            // Loot counts as collected only once it has dropped to the bottom of the screen, and
            // any kind other than Coin is reported as grapes.
            const std::shared_ptr<BaseLootArenaItem> item = *it;
            takeOff(lootItems_, item);
            // The event carries the item's worth.
            engine::Event collected(item->lootKind() == LootUtil::ArenaLootKind::Coin ? COIN_COLLECTED
                                                                                      : GRAPES_COLLECTED,
                                    false, item->worth());
            dispatchEvent(collected);
            // Besides the erase, a handler may have added loot during the dispatch, so the
            // iterator can't be used again.
            break;
        }
    }
}

void ScreenArena::addShuriken(std::shared_ptr<ShurikenArenaComponent> shuriken) {
    engine::RandomSource& random = ApplicationFacade::getInstance().services().random;
    // The cast drops the fraction: with 5 lanes a draw of 0.5 gives 2.5, so lane 2. If the lanes
    // spanned 100 pixels, that one would lie 40 below the hero's top, plus the start offset.
    const int lane = static_cast<int>(random.next() * SHURIKENS_PATHS_NUMBER);
    const double heroLeft = heroImage_ ? heroImage_->x() : 0;
    const double heroTop = heroImage_ ? heroImage_->y() : rightRampTop();
    shuriken->setPosition(heroLeft + SHURIKEN_START_X_OFFSET,
                          heroTop + lane * SHURIKENS_PATH_HEIGHT / SHURIKENS_PATHS_NUMBER +
                              SHURIKEN_START_Y_OFFSET);
    // Starts invisible; moveShurikens() fades it in step by step.
    shuriken->setAlpha(0);
    shuriken->setTouchable(false);
    shurikenLayer_->addChild(shuriken);
    shurikens_.push_back(std::move(shuriken));
    // Counting from the arrival, not from the request, means a late answer delays the next throw
    // as well.
    shurikenFrameCounter_ = 0;
    waitingForShurikenData_ = false;
}

void ScreenArena::noKarmaAvailable() {
    // The throw request stays out: nothing more is asked for.
    outOfKarma_ = true;
}

void ScreenArena::applayPoison(std::int32_t damage) {
    // Damage of 0 or less shows no label, but the timer below must still restart, or poison would
    // never be asked for again in this fight.
    if (damage > 0) {
        addLabel(std::make_shared<PoisonDamageLabel>(damage,
                                                     engine::saturatingCast<std::int32_t>(monsterCentreX()),
                                                     engine::saturatingCast<std::int32_t>(monsterTop())),
                 *poisonLabelLayer_);
    }
    poisonFrameCounter_ = 0;
    waitingForPoisonTrigger_ = false;
}

void ScreenArena::createLootItem(std::shared_ptr<BaseLootArenaItem> item) {
    // The item receives the floor and the monster's left and top edges as whole numbers, and must
    // have them before moveLoot() first moves it.
    item->setUpItem(engine::saturatingCast<std::int32_t>(screenHeight()),
                    engine::saturatingCast<std::int32_t>(monsterLeft()),
                    engine::saturatingCast<std::int32_t>(monsterTop()));
    item->setTouchable(false);
    lootLayer_->addChild(item);
    lootItems_.push_back(std::move(item));
    lootFrameCounter_ = 0;
    waitingForLootTrigger_ = false;
}

// Passing true lets onEnterFrame() end the fight once the remaining items have dropped; false
// keeps it open.
void ScreenArena::setNoMoreLootAvailabel(bool value) {
    // The loot request stays out: nothing more is asked for.
    noMoreLootAvailable_ = value;
}

void ScreenArena::updateHpBar(double fraction) {
    if (hpBar_) {
        hpBar_->updateHP(fraction);
    }
}

void ScreenArena::addLabel(std::shared_ptr<DamageLabel> label, engine::Sprite& layer) {
    label->setTouchable(false);
    // On the stage the theme styles the text at once, so its digits can be measured from here on.
    layer.addChild(label);
    keepInsideHorizontally(*label);
    keepClearOfRisingLabels(*label);
    keepInsideVertically(*label);
    labels_.push_back(std::move(label));
}

void ScreenArena::keepInsideHorizontally(DamageLabel& label) const {
    const engine::Rectangle place = label.footprint();
    if (!place.isEmpty()) {
        label.setX(label.x() + shiftInside(place.x, place.width, screenWidth()));
    }
}

void ScreenArena::keepClearOfRisingLabels(DamageLabel& label) const {
    const double step = label.footprint().height;
    if (step <= 0) {
        return;
    }
    const auto landsOnOne = [&] {
        const engine::Rectangle place = label.footprint();
        return std::any_of(labels_.begin(), labels_.end(), [&](const std::shared_ptr<DamageLabel>& other) {
            return overlaps(place, other->footprint());
        });
    };
    for (int nudges = 0; nudges < MAX_LABEL_NUDGES && label.footprint().y - step >= 0 && landsOnOne();
         ++nudges) {
        label.setY(label.y() - step);
    }
}

void ScreenArena::keepInsideVertically(DamageLabel& label) const {
    const engine::Rectangle place = label.footprint();
    if (!place.isEmpty()) {
        label.setY(label.y() + shiftInside(place.y, place.height, screenHeight()));
    }
}

void ScreenArena::createNormalDmgLabel(std::int32_t damage) {
    addLabel(std::make_shared<NormalDamageLabel>(damage, engine::saturatingCast<std::int32_t>(monsterLeft()),
                                                 engine::saturatingCast<std::int32_t>(monsterTop())),
             *normalLabelLayer_);
}

void ScreenArena::createCritDmgLabel(std::int32_t damage) {
    addLabel(std::make_shared<CriticalDamageLabel>(damage,
                                                   engine::saturatingCast<std::int32_t>(monsterLeft()),
                                                   engine::saturatingCast<std::int32_t>(monsterTop())),
             *critLabelLayer_);
}

// The ice stays visible until killMonster() hides it or setUpForMonster() replaces it.
void ScreenArena::applyFreez() {
    for (const auto& layer : {freezCristals_, monsterFrozenImage_}) {
        if (layer) {
            layer->setVisible(true);
        }
    }
    SoundManager::getInstance().playSound(SoundManager::SOUND_ID_FREEZ);
}

void ScreenArena::killMonster() {
    // From here on the frame handler asks for loot instead of throws and poison, and shurikens in
    // flight no longer hit.
    monsterIsDead_ = true;
    // Holds the fight open, as otherwise it could end before the first loot item has been asked
    // for.
    noMoreLootAvailable_ = false;
    const double centreY = monsterImage_ ? monsterImage_->y() + monsterImage_->height() / 2 : rightRampTop();
    cloudBurst_ = std::make_shared<DestroyCloudEffect>();
    cloudBurst_->setTouchable(false);
    addChild(cloudBurst_);
    cloudBurst_->setPosition(monsterCentreX(), centreY);
    cloudBurst_->startEffect();
    // Hidden and not released, because createLootItem() still reads the monster's position. The
    // frozen picture and the bar may be null.
    for (const auto& image : {monsterImage_, freezCristals_, monsterFrozenImage_}) {
        if (image) {
            image->setVisible(false);
        }
    }
    if (hpBar_) {
        hpBar_->setVisible(false);
    }
    treasureAndShovel_->setVisible(true);
}

} // namespace game
