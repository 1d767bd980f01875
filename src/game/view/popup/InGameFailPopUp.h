#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/view/popup/BasePopUp.h"

#include <memory>
#include <string>

namespace game {

// Shown when a gate run ends without a single gate passed: a message and a "Try again" button below the
// usual title bar and close button.
class InGameFailPopUp : public BasePopUp {
public:
    static constexpr const char* RESTART_IN_GAME_SCREEN = "RestartInGameScreen";
    static constexpr double MESSAGE_WIDTH = 405;
    static constexpr double MESSAGE_GAP = 20;
    static constexpr double TRY_AGAIN_WIDTH = 240;
    static constexpr double TRY_AGAIN_HEIGHT = 60;
    static constexpr double TRY_AGAIN_Y = 220;

    InGameFailPopUp();
    ~InGameFailPopUp() override;

    std::vector<engine::Button*> deviceDefaultButtons() const override { return {tryAgainButton_.get()}; }

    // Adds the word-wrapped message below the title bar and the "Try again" button below it.
    void addMessage(const std::string& text);

    const std::shared_ptr<engine::Label>& messageLabel() const { return messageLabel_; }
    // None until addMessage().
    const std::shared_ptr<engine::Button>& tryAgainButton() const { return tryAgainButton_; }

private:
    // The pop-up is closed from inside the touch on one of its own buttons, and that touch is still being
    // delivered through it: it stays alive until the stage's next frame.
    void holdUntilNextFrame();

    std::shared_ptr<engine::Label> messageLabel_;
    std::shared_ptr<engine::Button> tryAgainButton_;
};

} // namespace game
