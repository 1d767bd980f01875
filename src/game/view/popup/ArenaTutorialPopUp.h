#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/view/popup/BasePopUp.h"
#include "game/view/popup/PopUpConfig.h"

#include <memory>
#include <string>

namespace game {

// Shown before the player's first three fights: a word-wrapped welcome under the title bar and a start
// button, which is the only way out (the close button is hidden). The fight starts when it closes.
class ArenaTutorialPopUp : public BasePopUp {
public:
    static constexpr const char* POP_UP_ID = "ArenaTutorialPopUp";
    static constexpr const char* START_ARENA = "StartArena";
    static constexpr const char* TITEL = "Arena";
    static constexpr const char* MESSAGE =
        "Welcome to Arena!\n\nFor each  passed gate\n your hero gets 1x weapon.\n"
        "Just watch...\n\n Your hero does the job!";
    static constexpr double MESSAGE_WIDTH = 405;
    static constexpr double MESSAGE_GAP = 20;
    static constexpr double START_BUTTON_WIDTH = 240;
    static constexpr double START_BUTTON_HEIGHT = 60;
    static constexpr double START_BUTTON_Y = 330;

    ArenaTutorialPopUp();
    ~ArenaTutorialPopUp() override;

    std::vector<engine::Button*> deviceDefaultButtons() const override { return {startButton_.get()}; }

    // The configuration that shows this pop-up: id "ArenaTutorialPopUp", its mediator, and "START_ARENA"
    // without a body as what follows its close.
    static PopUpConfigPtr createConfig(std::shared_ptr<ArenaTutorialPopUp> popUp);

    // Adds the message below the title bar and the start button, and hides the close button.
    void addMessage(const std::string& text);

    const std::shared_ptr<engine::Label>& messageLabel() const { return messageLabel_; }
    // None until addMessage().
    const std::shared_ptr<engine::Button>& startButton() const { return startButton_; }

private:
    std::shared_ptr<engine::Label> messageLabel_;
    std::shared_ptr<engine::Button> startButton_;
};

} // namespace game
