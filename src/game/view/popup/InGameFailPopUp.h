#pragma once

#include "engine/ui/Button.h"
#include "game/view/popup/MessagePopUp.h"

#include <memory>

namespace game {

// Shown when a gate run ends without a single gate passed: a message and a "Try again" button below the
// usual title bar and close button.
class InGameFailPopUp : public MessagePopUp {
public:
    static constexpr const char* RESTART_IN_GAME_SCREEN = "RestartInGameScreen";
    static constexpr double TRY_AGAIN_Y = 220;

    InGameFailPopUp();
    ~InGameFailPopUp() override;

    // None until addMessage().
    const std::shared_ptr<engine::Button>& tryAgainButton() const { return button(); }

private:
    // The pop-up is closed from inside the touch on one of its own buttons, and that touch is still being
    // delivered through it: it stays alive until the stage's next frame.
    void holdUntilNextFrame();
};

} // namespace game
