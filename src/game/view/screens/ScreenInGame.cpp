#include "game/view/screens/ScreenInGame.h"

#include "art/ArtClasses.h"
#include "engine/core/Saturating.h"
#include "engine/display/Stage.h"
#include "game/ApplicationFacade.h"
#include "game/ControlledImage.h"
#include "game/SoundManager.h"
#include "game/view/theme/CustomTheme.h"

#include <cmath>
#include <numbers>

namespace game {

namespace {

int cut(double v) {
    return engine::saturatingCast<std::int32_t>(v);
}

engine::RandomSource& randomSource() {
    return ApplicationFacade::getInstance().services().random;
}

// Boxes overlap when they share some area; boxes that only touch along an edge do not.
bool overlaps(const engine::Rectangle& a, const engine::Rectangle& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

} // namespace

ScreenInGame::ScreenInGame() {
    // The stage outlives the screen: its touch listener goes when the screen leaves.
    addEventListener(engine::DisplayEvents::REMOVED_FROM_STAGE,
                     [this](engine::Event&) { stopListeningToTouches(); });
}

ScreenInGame::~ScreenInGame() {
    // The stage's listener captures this screen by raw pointer, so it must not outlive the object,
    // even if no removal event came first.
    stopListeningToTouches();
}

void ScreenInGame::initialize() {
    const double w = screenWidth(), h = screenHeight();
    gatesLayer_ = std::make_shared<engine::Sprite>();
    gatesLayer_->setTouchable(false);
    addChild(gatesLayer_);

    tapIcon_ = ControlledImage::fromArt(art::TapIcon);
    tapIcon_->setPosition((w - tapIcon_->width()) / 2, (h - tapIcon_->height()) / 2);
    tapIcon_->setAlpha(TUTORIAL_ALPHA);
    tapIcon_->setTouchable(false);
    addChild(tapIcon_);

    tapLabel_ = std::make_shared<engine::Label>(TAP_TEXT);
    tapLabel_->addStyleName(CustomTheme::CUSTOM_LABEL_CENTER);
    tapLabel_->setSize(TAP_LABEL_WIDTH, TAP_LABEL_HEIGHT);
    tapLabel_->setPosition((w - TAP_LABEL_WIDTH) / 2, tapIcon_->y() + tapIcon_->height() + TAP_LABEL_GAP);
    tapLabel_->setAlpha(TUTORIAL_ALPHA);
    tapLabel_->setTouchable(false);
    addChild(tapLabel_);

    gatesArray_.reserve(GATE_PARTS_ROOM);
}

void ScreenInGame::setUpForSkin(const SkinData& skinData) {
    const double w = screenWidth(), h = screenHeight();
    // A second skin replaces the first one's hero and tail.
    if (hero_) {
        hero_->removeFromParent();
    }
    for (const auto& particle : heroTailArray_) {
        particle->removeFromParent();
    }
    heroTailArray_.clear();

    const ArtClass& heroArt = skinData.heroSkin_Class() ? *skinData.heroSkin_Class() : art::Hero_StartHero;
    hero_ = std::make_shared<BobbletInGame>(heroArt);
    // With the pivot in the middle, the hero's position is its centre and the tilt turns around
    // it. heroBox and isOutOfBounds both rely on this.
    hero_->setPivotX(hero_->imageWidth() / 2);
    hero_->setPivotY(hero_->imageHeight() / 2);
    hero_->setPosition(w / 4, h / HERO_START_Y_DIVISOR);
    hero_->setTouchable(false);

    tailXOffset_ = cut(skinData.tail_particel_config_x_offset());
    tailYOffset_ = cut(skinData.tail_particel_config_y_offset());
    const ArtClass& tailArt =
        skinData.heroSkin_Tail_Class() ? *skinData.heroSkin_Tail_Class() : art::Tail_Particel_BlackCircle;
    heroTailArray_.reserve(HERO_TAIL_LENGHT);
    // The particles all start on one spot and are spread out by updateTail. They join the screen
    // before the hero, so it is drawn over them.
    for (int i = 0; i < HERO_TAIL_LENGHT; ++i) {
        auto particle = std::make_shared<HeroTailParticel>(tailArt);
        particle->setPosition(hero_->x() + tailXOffset_, hero_->y() + tailYOffset_);
        particle->setScale(1);
        particle->setAlpha(1);
        particle->setTouchable(false);
        addChild(particle);
        heroTailArray_.push_back(std::move(particle));
    }
    addChild(hero_);
    jumpSoundId_ = skinData.heroSkin_Jump_SFX_Sound_Id();

    attachFrameHandler();
    setUpRace();
}

void ScreenInGame::startMainLoop() {
    // setUpRace leaves the game-over flag alone; it is cleared here, so after a crash a new skin
    // alone does not make the hero playable again.
    setUpRace();
    listenToTouches();
    attachFrameHandler();
    isGameOver_ = false;
}

int ScreenInGame::gateGapHeight() const {
    return cut(screenHeight() * GATE_HEIGHT_IN_PERCENT);
}

engine::Rectangle ScreenInGame::heroBox() const {
    if (!hero_) {
        return {};
    }
    const engine::Rectangle& mask = hero_->bmpData();
    // The corner comes from half the image's size, the extent from the mask.
    return {hero_->x() - hero_->imageWidth() / 2, hero_->y() - hero_->imageHeight() / 2, mask.width,
            mask.height};
}

void ScreenInGame::setUpRace() {
    // Lets moveGates notice that the race it was working on has been replaced.
    ++raceSerial_;
    cloudEffect_ = std::make_shared<DestroyCloudEffect>();

    isGameStarted_ = false;
    heroYSpeed_ = 0;
    if (hero_) {
        hero_->setPosition(screenWidth() / 4, screenHeight() / HERO_START_Y_DIVISOR);
        hero_->setRotation(0);
        hero_->setAlpha(1);
    }
    // The label is created together with the icon, so one check covers both when no layout has
    // been made yet.
    if (tapIcon_) {
        tapIcon_->setVisible(true);
        tapLabel_->setVisible(true);
    }
    // Until the first tap the tail drifts at half the gate speed, 2 a frame instead of 4.
    currentTailXSpeed_ = GATE_SPEED / 2;

    frameCounterForGates_ = 0;
    for (const auto& part : gatesArray_) {
        part->removeFromParent();
    }
    gatesArray_.clear();
}

void ScreenInGame::attachFrameHandler() {
    frameHandler_.start();
}

void ScreenInGame::listenToTouches() {
    if (touchListener_ != 0) {
        return;
    }
    engine::Stage* s = stage();
    if (s == nullptr) {
        s = ApplicationFacade::getInstance().services().display.stage();
    }
    if (s == nullptr) {
        return;
    }
    // Held weakly so that the screen does not keep the stage alive; stopListeningToTouches copes
    // with a stage that is already gone.
    touchStage_ = s->shared_from_this();
    touchListener_ = s->addEventListener(engine::DisplayEvents::TOUCH, [this](engine::Event& e) {
        if (static_cast<const engine::TouchEvent&>(e).touch().phase == engine::TouchPhase::Began) {
            onTap();
        }
    });
}

void ScreenInGame::stopListeningToTouches() {
    if (touchListener_ == 0) {
        return;
    }
    if (const auto s = touchStage_.lock()) {
        s->removeEventListener(engine::DisplayEvents::TOUCH, touchListener_);
    }
    touchListener_ = 0;
    touchStage_.reset();
}

void ScreenInGame::onTap() {
    if (isGameOver_ || !hero_) {
        return;
    }
    if (!jumpSoundId_.empty()) {
        SoundManager::getInstance().playSound(jumpSoundId_);
    }
    // Taps while rising (or resting) stack up; a tap while falling starts a fresh jump.
    if (heroYSpeed_ <= 0) {
        // Speeds are negative upwards: a tap at -2 gives -7, and from rest it gives -5.
        heroYSpeed_ += RACER_SECOND_JUMP_SPEED;
    } else {
        // The falling speed is discarded, not added to: at 3 the jump still starts at -5, where a
        // sum would give only -2.
        heroYSpeed_ = RACER_JUMP_SPEED;
    }
    if (!isGameStarted_) {
        isGameStarted_ = true;
        currentTailXSpeed_ = GATE_SPEED;
        tapIcon_->setVisible(false);
        tapLabel_->setVisible(false);
    }
}

void ScreenInGame::onEnterFrame() {
    if (!hero_) {
        return;
    }
    engine::RandomSource& random = randomSource();
    if (isGameStarted_ && !isGameOver_) {
        // Gravity acts before the move, so a jump of -5 first moves the hero by -4.75. Without
        // another tap it climbs 47.5 in 19 frames before it turns.
        heroYSpeed_ += GRAVITY_SPEED;
        hero_->setY(hero_->y() + heroYSpeed_);
        // Level at rest, nose up while rising, nose down while falling.
        hero_->setRotation(HERO_TILT * std::sin(heroYSpeed_ * std::numbers::pi / 360));

        ++frameCounterForGates_;
        // The pass event led to a new race, so the rest of this frame, meant for the old one, is
        // dropped.
        if (!moveGates()) {
            return;
        }
        // Counting to 95 and resetting puts pairs 95 frames, or 380 units, apart. A new pair is
        // made after the move, so it first scrolls on the next frame.
        if (frameCounterForGates_ >= GATE_FRAMES_OFFSET) {
            createGatePair(random);
            frameCounterForGates_ = 0;
        }
        if (isOutOfBounds() || hitsGate()) {
            gameOver();
        }
    }
    updateTail(random);
}

bool ScreenInGame::moveGates() {
    // A listener of the pass event may call startMainLoop, which empties gatesArray_ and can
    // destroy the part being handled. Comparing the serial right after the dispatch ends the loop
    // before that reference is used again.
    const std::uint64_t race = raceSerial_;
    const double heroX = hero_->x();
    std::size_t leaving = gatesArray_.size();
    double leavingX = 0;
    for (std::size_t i = 0; i < gatesArray_.size(); ++i) {
        GatePart& part = *gatesArray_[i];
        part.setX(part.x() - GATE_SPEED);
        // A part is passed once its right edge reaches the hero's centre. The event goes out
        // before the fade, so the alpha of exactly 1 is seen once; later frames find 0.99, 0.98
        // and so on.
        if (part.x() + part.bmpData().width <= heroX) {
            // The first fade step marks the pair as counted.
            if (part.isGateCounter() && part.alpha() == 1) {
                dispatchEventWith(GATE_PASS_TRIGGER);
                if (race != raceSerial_) {
                    return false;
                }
            }
            part.setAlpha(part.alpha() - PASSED_GATE_FADE);
        }
        // Finds the leftmost part beyond the limit, and at most one goes per frame. The two parts
        // of a pair share an x, so the later one, the lower, is taken first and the upper on the
        // next frame. Erasing waits until the loop ends so that the indices stay valid.
        if (part.x() <= GATE_LEAVE_X && (leaving == gatesArray_.size() || part.x() <= leavingX)) {
            leaving = i;
            leavingX = part.x();
        }
    }
    if (leaving < gatesArray_.size()) {
        // This copy keeps the part alive between leaving the array and leaving the layer.
        const std::shared_ptr<GatePart> part = gatesArray_[leaving];
        gatesArray_.erase(gatesArray_.begin() + static_cast<std::ptrdiff_t>(leaving));
        gatesLayer_->removeChild(part.get());
    }
    return true;
}

void ScreenInGame::createGatePair(engine::RandomSource& random) {
    // setUpRace does not reset this count, so the easier first pairs are not repeated when the
    // same screen starts another race.
    gatesNumber_ = engine::saturatingAdd(gatesNumber_, 1);
    const double h = screenHeight();
    const int margin = gatesNumber_ < FIRST_GATES_LIMIT ? FIRST_GATES_MARGIN : GATE_MARGIN;
    const int gap = gateGapHeight();
    const int width = cut(GATE_WIDTH + random.next() * (GATE_MAX_WIDTH - GATE_WIDTH));
    // The gap's top is drawn from what is left after the gap and both margins. For a height of
    // 960, a gap of 144 and a margin of 240, that is 336; a random 0.25 gives 240 + 84 = 324. The
    // gap then ends at 468 and the lower part is 492 high, reaching the bottom edge.
    const int top = cut(margin + random.next() * (h - gap - 2 * margin));

    auto upper = std::make_shared<GatePart>(width, top, true);
    upper->setPosition(screenWidth(), 0);
    upper->setTouchable(false);
    auto lower = std::make_shared<GatePart>(width, cut(h - top - gap), false);
    lower->setPosition(screenWidth(), top + gap);
    lower->setTouchable(false);
    gatesLayer_->addChild(upper);
    gatesLayer_->addChild(lower);
    // The layer draws the parts while the array moves and tests them, so a part must enter and
    // leave both.
    gatesArray_.push_back(std::move(upper));
    gatesArray_.push_back(std::move(lower));
}

bool ScreenInGame::isOutOfBounds() const {
    // On a screen 960 high, a centre at 940 ends the run and one at 939 does not; at the top, 5 is
    // still inside.
    const double y = hero_->y();
    return y >= screenHeight() - BOTTOM_BOUND_OFFSET || y < TOP_BOUND;
}

bool ScreenInGame::hitsGate() const {
    const engine::Rectangle box = heroBox();
    for (const auto& part : gatesArray_) {
        if (overlaps(box, part->box())) {
            return true;
        }
    }
    return false;
}

void ScreenInGame::gameOver() {
    addChild(cloudEffect_);
    cloudEffect_->setPosition(hero_->x() + hero_->width() / 2, hero_->y() + hero_->height() / 2);
    cloudEffect_->setScale(CRASH_BURST_SCALE);
    cloudEffect_->startEffect();
    keepCloudBurstOnScreen();
    hero_->setAlpha(0);
    stopListeningToTouches();
    isGameOver_ = true;
    dispatchEventWith(GAME_OVER);
}

void ScreenInGame::keepCloudBurstOnScreen() {
    const engine::Rectangle extent =
        cloudEffect_->transformationMatrixTo(this).transformRect(cloudEffect_->extentWhileShowing());
    // Moved in by what lies beyond an edge; a burst larger than the screen keeps its top-left corner on it.
    const auto shiftInside = [](double start, double length, double limit) {
        const double shift = start + length > limit ? limit - (start + length) : 0;
        return start + shift < 0 ? -start : shift;
    };
    cloudEffect_->setPosition(cloudEffect_->x() + shiftInside(extent.x, extent.width, screenWidth()),
                              cloudEffect_->y() + shiftInside(extent.y, extent.height, screenHeight()));
}

void ScreenInGame::raiseCloudBurstAboveDimming() {
    engine::Stage* s = stage();
    if (!cloudEffect_ || !cloudEffect_->isRunning() || cloudEffect_->parent() != this || s == nullptr) {
        return;
    }
    const std::shared_ptr<DestroyCloudEffect> burst = cloudEffect_;
    const engine::Matrix toStage = transformationMatrixTo(s);
    const engine::Point place = toStage.transform(burst->x(), burst->y());
    removeChild(burst.get());
    burst->setPosition(place.x, place.y);
    burst->setScale(burst->scaleX() * toStage.a);
    s->addChild(burst);
}

void ScreenInGame::updateTail(engine::RandomSource& random) {
    // One particle a frame is sent back to the hero, which keeps the tail growing from it. After a
    // crash none returns, so the tail drifts off and shrinks away.
    const int chosen = engine::pickIndex(random, HERO_TAIL_LENGHT);
    for (int i = 0; i < static_cast<int>(heroTailArray_.size()); ++i) {
        HeroTailParticel& particle = *heroTailArray_[static_cast<std::size_t>(i)];
        if (i == chosen) {
            if (!isGameOver_) {
                particle.setPosition(hero_->x() + tailXOffset_, hero_->y() + tailYOffset_);
                particle.setAlpha(1);
                particle.setScale(1);
            }
            continue;
        }
        particle.setX(particle.x() - currentTailXSpeed_);
        // Wavers by up to 1 either way: a random 0 moves the particle down 1, and 0.75 moves it up
        // 0.5.
        particle.setY(particle.y() + 1 - 2 * random.next());
        // Shrinking stops once the scale is no longer positive, so it does not run on into ever
        // larger mirrored sizes.
        if (particle.scaleX() > 0 && particle.scaleY() > 0) {
            particle.setScale(particle.scaleX() - TAIL_SHRINK_SPEED * random.next());
        }
    }
}

} // namespace game
