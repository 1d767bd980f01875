#include "game/view/popup/ArenaFinishedPopUp.h"

#include "art/ArtClasses.h"
#include "game/ApplicationFacade.h"
#include "game/SoundManager.h"
#include "game/mediators/popups/PopUpMediatorArenaFinished.h"
#include "game/view/ButtonFactory.h"
#include "game/view/components/effects/MagicAppearEffectComponent.h"
#include "game/view/popup/score/ScoreBadges.h"
#include "game/view/screens/GameScreensConfig.h"
#include "game/view/theme/CustomTheme.h"

#include <numbers>

namespace game {

namespace {

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

} // namespace

ArenaFinishedPopUp::ArenaFinishedPopUp() : portrait_(std::make_shared<FramedPortrait>()) {
    portrait_->setPosition(0, bottomOf(*popUpTitelBG()) + PORTRAIT_Y_PADDING);
    addChild(portrait_);
}

ArenaFinishedPopUp::~ArenaFinishedPopUp() = default;

PopUpConfigPtr ArenaFinishedPopUp::createConfig(std::shared_ptr<ArenaFinishedPopUp> popUp) {
    auto config =
        PopUpConfig::of<ArenaFinishedPopUp, PopUpMediatorArenaFinished>(POP_UP_ID, std::move(popUp));
    config->setCloseNotificationName(std::string(ApplicationFacade::SHOW_SCREEN));
    config->setCloseNotificationObject(GameScreensConfig::getInstance().mainMenueScreenConfig());
    return config;
}

// Takes the middle from the title bar, not from the pop-up's own width, which can change as
// children are added. A bar at x 80 and 240 wide gives 200.
double ArenaFinishedPopUp::contentCentreX() const {
    const engine::Image& titelBar = *popUpTitelBG();
    return titelBar.x() + titelBar.width() / 2;
}

double ArenaFinishedPopUp::bottomOf(const engine::DisplayObject& object) const {
    return object.y() + object.height();
}

void ArenaFinishedPopUp::addImageSkin(const ArtClass* frameClass) {
    portrait_->setFrame(frameClass);
}

void ArenaFinishedPopUp::addScoreElements(std::int32_t distance, std::int32_t damage, std::int32_t level,
                                          bool levelUp) {
    level_ = level;
    isLevelUp_ = levelUp;

    const ScoreBadges badges = portrait_->addBadges(distance, damage);
    distanceItem_ = badges.distance;
    damageItem_ = badges.damage;
    levelItem_ = badges.level;
    levelShown_ = !levelUp;
    if (levelUp) {
        SoundManager::getInstance().playSound(SoundManager::SOUND_ID_LEVEL_UP);
    } else {
        levelItem_->setValue(ScoreBadges::levelText(level));
    }
}

void ArenaFinishedPopUp::addTreasureBigItem(std::int32_t coinsLoot, std::int32_t grapesLoot) {
    const double centreX = contentCentreX();
    treasure_ = std::make_shared<TreasureBigItem>(coinsLoot, grapesLoot);
    treasure_->setPosition(centreX - treasure_->width() / 2,
                           portrait_->y() + portrait_->frameHeight() + ELEMENTS_Y_PADDING);
    addChild(treasure_);

    digBar_ = std::make_shared<DigBar>();
    digBar_->setPosition(centreX - digBar_->background()->width() / 2,
                         bottomOf(*treasure_) + ELEMENTS_Y_PADDING);
    addChild(digBar_);

    digButton_ = ButtonFactory::addTo(
        *this,
        ButtonFactory::make(art::DigButtonUp, &art::DigButtonDown, DIG_BUTTON_WIDTH, DIG_BUTTON_HEIGHT),
        centreX - DIG_BUTTON_WIDTH / 2, digBar_->y() + digBar_->background()->height() + ELEMENTS_Y_PADDING,
        [this] { onDigButton(); });

    shovelLabel_ = std::make_shared<engine::Label>();
    shovelLabel_->addStyleName(CustomTheme::CUSTOM_LABEL_16);
    shovelLabel_->setSize(DIG_BUTTON_WIDTH, SHOVEL_LABEL_HEIGHT);
    shovelLabel_->setPosition(digButton_->x(), digButton_->y() + DIG_BUTTON_HEIGHT + SHOVEL_LABEL_GAP);
    addChild(shovelLabel_);
}

void ArenaFinishedPopUp::updateTreasureBigItem(std::int32_t coins, std::int32_t grapes) {
    if (treasure_) {
        treasure_->updateValues(coins, grapes);
    }
}

void ArenaFinishedPopUp::setShovelText(const std::string& text) {
    if (shovelLabel_) {
        shovelLabel_->setText(text);
    }
}

void ArenaFinishedPopUp::activeShovelTutorialArrow() {
    if (!digButton_ || digStarted_) {
        return;
    }
    // Made once and kept for later calls. With the button at y 400 the label starts at 464 and the
    // arrow's tip rests at 486, its body hanging below.
    if (!shovelArrow_) {
        shovelArrow_ = std::make_shared<TutorialArrow>();
        shovelArrow_->setRotation(radians(SHOVEL_ARROW_ROTATION_DEGREES));
        // Below the shovel label, so that the swinging arrow never covers the price.
        shovelArrow_->setPosition(digButton_->x() + DIG_BUTTON_WIDTH / 2,
                                  shovelLabel_->y() + SHOVEL_LABEL_HEIGHT);
    }
    addChild(shovelArrow_);
}

void ArenaFinishedPopUp::activeCloseButtonTutorialArrow() {
    if (shovelArrow_) {
        shovelArrow_->removeFromParent();
    }
    if (!closeArrow_) {
        const engine::Button& close = *closeButton();
        closeArrow_ = std::make_shared<TutorialArrow>();
        closeArrow_->setRotation(radians(CLOSE_ARROW_ROTATION_DEGREES));
        closeArrow_->setPosition(close.x() + CLOSE_ARROW_INSET, close.y() + CLOSE_ARROW_INSET);
    }
    addChild(closeArrow_);
}

void ArenaFinishedPopUp::onDigButton() {
    if (digStarted_) {
        return;
    }
    // Set before the event goes out and never cleared, so a listener cannot bring the shovel arrow
    // back and a second tap does nothing.
    digStarted_ = true;
    // The button stays alive in its member: this runs inside its own event.
    digButton_->removeFromParent();
    shovelLabel_->removeFromParent();
    if (shovelArrow_) {
        shovelArrow_->removeFromParent();
    }
    dispatchEventWith(START_DIGGING);
}

void ArenaFinishedPopUp::startDiggingMainLoop() {
    closeButton()->setVisible(false);
    frameCounter_ = 0;
    waiting_ = false;
    digFrames_.start();
}

void ArenaFinishedPopUp::onDigFrame() {
    ++frameCounter_;
    if (frameCounter_ == DIG_SOUND_FRAME) {
        SoundManager::getInstance().playSound(SoundManager::SOUND_ID_DIG);
    }
    // The counter keeps running while a find is awaited, and waiting_ holds back a second request.
    // If the answer comes after frame 75, the counter restarts at 0 and the next request goes out
    // on frame 135.
    if (frameCounter_ >= DIG_CYCLE_FRAMES && !waiting_) {
        // Set before the event, because a listener may answer at once and clear it; set
        // afterwards, it would stay true and no further request would go out.
        waiting_ = true;
        dispatchEventWith(ASKING_FOR_DIGGED_ITEM);
    }
}

void ArenaFinishedPopUp::addDigBarItems(int amount) {
    if (digBar_) {
        digBar_->addDigBarItems(amount);
    }
}

void ArenaFinishedPopUp::setDiggedItemDataOnIndex(const ArtClass* icon, int index) {
    // The cycle restarts even when there is no icon; the slot is then left as it was.
    waiting_ = false;
    frameCounter_ = 0;
    if (digBar_ && icon != nullptr) {
        digBar_->setDiggedItemDataOnIndex(*icon, index);
    }
}

void ArenaFinishedPopUp::stopDigging() {
    digFrames_.stop();
    closeButton()->setVisible(true);
}

void ArenaFinishedPopUp::showingAnimationEnded() {
    if (!levelItem_ || levelShown_) {
        return;
    }
    levelShown_ = true;
    auto glitter = std::make_shared<MagicAppearEffectComponent>(levelItem_->width(), levelItem_->height());
    glitter->setPosition(levelItem_->x(), levelItem_->y());
    portrait_->addChild(glitter);
    levelItem_->setValue(ScoreBadges::levelText(level_));
}

} // namespace game
