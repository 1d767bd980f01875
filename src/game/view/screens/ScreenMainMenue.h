#pragma once

#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "game/ArtClass.h"
#include "game/model/SkinData.h"
#include "game/view/components/tutorial/TutorialArrow.h"
#include "game/view/screens/BaseScreen.h"

#include <memory>

namespace game {

// The hub screen: the title, the play, forge, laboratory, high score, sound and community buttons, two black
// ramps with the worn hero on the left one and the current monster on the right one, and the tutorial arrows
// that lead a new player to the forge or the laboratory. It only draws and raises its view events; its
// mediator decides everything.
class ScreenMainMenue : public BaseScreen {
public:
    static constexpr const char* PLAY_GAME = "PlayGame";
    static constexpr const char* GO_TO_FORGE = "GoToForge";
    static constexpr const char* GO_TO_LABOR = "GoToLabor";
    static constexpr const char* GO_TO_HIGH_SCORE = "GoToHighScore";
    static constexpr const char* MUTE_SOUND = "MuteSound";
    static constexpr const char* UN_MUTE_SOUND = "UnMuteSound";
    static constexpr const char* GO_TO_FACEBOOK = "GoToFacebook";

    static constexpr double START_BUTTON_SIZE = 200;
    static constexpr double FORGE_BUTTON_SIZE = 100;
    static constexpr double LABOR_BUTTON_SIZE = 80;
    static constexpr double HIGH_SCORE_BUTTON_SIZE = 100;
    static constexpr double SOUND_BUTTON_SIZE = 60;
    static constexpr double FB_BUTTON_SIZE = 60;
    // How far an arrow's tip stays off the button it points at.
    static constexpr double TUTORIAL_ARROW_GAP = 10;

    // Builds every element except the hero and the monster; initialize() calls it once.
    void createChildrean();
    // Shows the mute button while the sound is on, the unmute button while it is off.
    void isSoundMuted(bool value);
    // Puts the skin's hero on the left ramp; the screen must be initialised.
    void setUpForSkin(const SkinData& skinData);
    // Puts the monster on the right ramp; the screen must be initialised.
    void setUpForMonster(const ArtClass& monsterImageClass);
    // Takes any arrow off, then makes the forge arrow (left of the forge button, pointing at it) unless it
    // was made before on this screen.
    void activeForgeTutorialArrow();
    // Takes any arrow off, then makes the laboratory arrow (above the button, pointing down) unless it was
    // made before on this screen.
    void activeLaborTutorialArrow();
    // Takes both arrows off the screen; the arrows themselves are kept.
    void removeAllTutorialArrows();

    BackAction backAction() const override { return BackAction::AskToQuit; }
    engine::Button* deviceDefaultButton() const override { return startButton_.get(); }

    const std::shared_ptr<engine::Button>& startButton() const { return startButton_; }
    const std::shared_ptr<engine::Button>& forgeButton() const { return forgeButton_; }
    const std::shared_ptr<engine::Button>& laborButton() const { return laborButton_; }
    const std::shared_ptr<engine::Button>& highScoreButton() const { return highScoreButton_; }
    const std::shared_ptr<engine::Button>& soundMuteButton() const { return soundMuteButton_; }
    const std::shared_ptr<engine::Button>& soundUnMuteButton() const { return soundUnMuteButton_; }
    const std::shared_ptr<engine::Button>& fBButton() const { return fBButton_; }
    const std::shared_ptr<engine::Image>& titleImage() const { return titleImage_; }
    const std::shared_ptr<engine::Image>& leftRamp() const { return leftRamp_; }
    const std::shared_ptr<engine::Image>& rightRamp() const { return rightRamp_; }
    const std::shared_ptr<engine::Image>& heroImage() const { return heroImage_; }
    const std::shared_ptr<engine::Image>& monsterImage() const { return monsterImage_; }
    const std::shared_ptr<TutorialArrow>& tutArrowForge() const { return tutArrowForge_; }
    const std::shared_ptr<TutorialArrow>& tutArrowLabor() const { return tutArrowLabor_; }

protected:
    // Lays the menu out from the stage size, once.
    void initialize() override;

private:
    std::shared_ptr<engine::Button> startButton_;
    std::shared_ptr<engine::Button> forgeButton_;
    std::shared_ptr<engine::Button> laborButton_;
    std::shared_ptr<engine::Button> highScoreButton_;
    std::shared_ptr<engine::Button> soundMuteButton_;
    std::shared_ptr<engine::Button> soundUnMuteButton_;
    std::shared_ptr<engine::Button> fBButton_;
    std::shared_ptr<engine::Image> titleImage_;
    std::shared_ptr<engine::Image> leftRamp_;
    std::shared_ptr<engine::Image> rightRamp_;
    std::shared_ptr<engine::Image> heroImage_;
    std::shared_ptr<engine::Image> monsterImage_;
    std::shared_ptr<TutorialArrow> tutArrowForge_;
    std::shared_ptr<TutorialArrow> tutArrowLabor_;
};

} // namespace game
