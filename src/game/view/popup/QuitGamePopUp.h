#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/view/popup/BasePopUp.h"
#include "game/view/popup/PopUpConfig.h"

#include <memory>

namespace game {

// Asked when the player presses Back on the main menu: "Quit the game?" with a Quit button, which raises
// "QuitGame", and a "Play on" button, which closes the pop-up as its close button does.
class QuitGamePopUp : public BasePopUp {
public:
    static constexpr const char* POP_UP_ID = "QuitGamePopUp";
    static constexpr const char* TITEL = "Quit the game?";
    static constexpr const char* MESSAGE = "Your progress is saved.";
    static constexpr const char* QUIT_GAME = "QuitGame";
    static constexpr double MESSAGE_WIDTH = 405;
    static constexpr double MESSAGE_GAP = 20;
    static constexpr double BUTTON_WIDTH = 238.5;
    static constexpr double BUTTON_HEIGHT = 60;
    static constexpr double QUIT_BUTTON_Y = 150;
    static constexpr double PLAY_ON_BUTTON_Y = 230;

    QuitGamePopUp();
    ~QuitGamePopUp() override;

    // The configuration that shows this pop-up: id "QuitGamePopUp", its mediator, nothing after its close.
    static PopUpConfigPtr createConfig(std::shared_ptr<QuitGamePopUp> popUp);

    // Enter quits, as it answers the question; Back plays on (the close button).
    std::vector<engine::Button*> deviceDefaultButtons() const override { return {quitButton_.get()}; }

    const std::shared_ptr<engine::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<engine::Button>& quitButton() const { return quitButton_; }
    const std::shared_ptr<engine::Button>& playOnButton() const { return playOnButton_; }

private:
    std::shared_ptr<engine::Label> messageLabel_;
    std::shared_ptr<engine::Button> quitButton_;
    std::shared_ptr<engine::Button> playOnButton_;
};

} // namespace game
