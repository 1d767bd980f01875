#include "game/view/screens/ScreenMainMenue.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"

#include <numbers>

namespace game {

void ScreenMainMenue::initialize() {
    createChildrean();
}

void ScreenMainMenue::createChildrean() {
    const double w = screenWidth();
    const double h = screenHeight();

    // The ramps lie lowest: the buttons near the bottom corners stay whole over them.
    leftRamp_ = ControlledImage::fromArt(art::BlackRamp);
    leftRamp_->setPosition(0, h - leftRamp_->height());
    leftRamp_->setTouchable(false);
    addChild(leftRamp_);

    rightRamp_ = ControlledImage::fromArt(art::BlackRamp, -1);
    // A mirrored picture need not begin at its own x, so its real bounds decide the position. If
    // they run from -200 to 0, x becomes 640 - (-200 + 200) = 640 and the ramp covers 440 to 640,
    // flush with the right edge.
    const engine::Rectangle mirrored = rightRamp_->getBounds(rightRamp_->parent());
    rightRamp_->setPosition(w - (mirrored.x + mirrored.width), h - rightRamp_->height());
    rightRamp_->setTouchable(false);
    addChild(rightRamp_);

    titleImage_ = ControlledImage::fromArt(art::TumbloqTitel);
    titleImage_->setPosition(w / 2 - titleImage_->width() / 2 - 10, h / 2 - titleImage_->height() / 2 - 300);
    addChild(titleImage_);

    startButton_ = addViewEventButton(art::PlayGameButtonUp, art::PlayGameButtonDown, START_BUTTON_SIZE,
                                      START_BUTTON_SIZE, PLAY_GAME);
    // Subtracting half the size centres the button, and the last term shifts it: x = 320 - 100 =
    // 220 and y = 480 - 100 + 10 = 390, so its centre is (320, 490).
    startButton_->setPosition(w / 2 - START_BUTTON_SIZE / 2, h / 2 - START_BUTTON_SIZE / 2 + 10);

    forgeButton_ = addViewEventButton(art::ForgeButtonUp, art::ForgeButtonDown, FORGE_BUTTON_SIZE,
                                      FORGE_BUTTON_SIZE, GO_TO_FORGE);
    forgeButton_->setPosition(w / 2 - FORGE_BUTTON_SIZE / 2 - 130, h / 2 - FORGE_BUTTON_SIZE / 2 - 120);

    laborButton_ = addViewEventButton(art::MainLaborButtonUp, art::MainLaborButtonDown, LABOR_BUTTON_SIZE,
                                      LABOR_BUTTON_SIZE, GO_TO_LABOR);
    laborButton_->setPosition(w / 2 - LABOR_BUTTON_SIZE / 2 + 150, h / 2 - LABOR_BUTTON_SIZE / 2 - 68);

    highScoreButton_ = addViewEventButton(art::HighScoreButtonUp, art::HighScoreButtonDown,
                                          HIGH_SCORE_BUTTON_SIZE, HIGH_SCORE_BUTTON_SIZE, GO_TO_HIGH_SCORE);
    highScoreButton_->setPosition(w / 2 - HIGH_SCORE_BUTTON_SIZE / 2, h - HIGH_SCORE_BUTTON_SIZE - 20);

    // Each sound button shows the same picture whether pressed or not.
    soundMuteButton_ = addViewEventButton(art::SoundMuteButtonUp, art::SoundMuteButtonUp, SOUND_BUTTON_SIZE,
                                          SOUND_BUTTON_SIZE, MUTE_SOUND);
    soundMuteButton_->setPosition(w / 2 - SOUND_BUTTON_SIZE / 2 - 150, h - SOUND_BUTTON_SIZE - 20);

    soundUnMuteButton_ = addViewEventButton(art::SoundUnMuteButtonUp, art::SoundUnMuteButtonUp,
                                            SOUND_BUTTON_SIZE, SOUND_BUTTON_SIZE, UN_MUTE_SOUND);
    // Both sound buttons share one spot, so exactly one may be visible. The call to isSoundMuted()
    // sets that up and has to wait until both buttons exist.
    soundUnMuteButton_->setPosition(soundMuteButton_->x(), soundMuteButton_->y());
    isSoundMuted(false);

    fBButton_ = addViewEventButton(art::FBPageButtonUp, art::FBPageButtonDown, FB_BUTTON_SIZE, FB_BUTTON_SIZE,
                                   GO_TO_FACEBOOK);
    fBButton_->setPosition(w / 2 - FB_BUTTON_SIZE / 2 + 150, h - FB_BUTTON_SIZE - 20);
}

// A setter in spite of its name: it only swaps which of the two buttons is visible and leaves the
// sound itself alone.
void ScreenMainMenue::isSoundMuted(bool value) {
    soundMuteButton_->setVisible(!value);
    soundUnMuteButton_->setVisible(value);
}

void ScreenMainMenue::setUpForSkin(const SkinData& skinData) {
    // A skin without a picture class adds nothing and leaves heroImage_ as it was.
    if (skinData.heroSkin_Class() == nullptr) {
        return;
    }
    heroImage_ = ControlledImage::fromArt(*skinData.heroSkin_Class());
    // The hero's left edge lies 1/1.8 of the way along the ramp (a ramp 180 wide at x 0 gives x
    // 100), and its bottom edge meets the ramp's top.
    heroImage_->setPosition(leftRamp_->x() + leftRamp_->width() / 1.8, leftRamp_->y() - heroImage_->height());
    heroImage_->setTouchable(false);
    addChild(heroImage_);
}

void ScreenMainMenue::setUpForMonster(const ArtClass& monsterImageClass) {
    monsterImage_ = ControlledImage::fromArt(monsterImageClass);
    // The ramp's left edge comes from its width, not from x(), because the mirrored ramp's x need
    // not be its left edge. With a ramp 180 wide it is 460, and the monster is centred a third of
    // the way in, at 520.
    const double rampLeft = screenWidth() - rightRamp_->width();
    monsterImage_->setPosition(rampLeft + rightRamp_->width() / 3 - monsterImage_->width() / 2,
                               rightRamp_->y() - monsterImage_->height());
    monsterImage_->setTouchable(false);
    addChild(monsterImage_);
}

void ScreenMainMenue::activeForgeTutorialArrow() {
    removeAllTutorialArrows();
    showTutorialArrowOnce(tutArrowForge_, forgeButton_->x() - TUTORIAL_ARROW_GAP,
                          forgeButton_->y() + forgeButton_->height() / 2, 0);
}

void ScreenMainMenue::activeLaborTutorialArrow() {
    removeAllTutorialArrows();
    showTutorialArrowOnce(tutArrowLabor_, laborButton_->x() + laborButton_->width() / 2,
                          laborButton_->y() - TUTORIAL_ARROW_GAP, std::numbers::pi / 2);
}

void ScreenMainMenue::removeAllTutorialArrows() {
    removeTutorialArrows({tutArrowForge_, tutArrowLabor_});
}

} // namespace game
