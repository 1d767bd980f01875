#pragma once

#include "engine/ui/Button.h"
#include "game/view/popup/MessagePopUp.h"
#include "game/view/popup/PopUpConfig.h"

#include <memory>

namespace game {

// Shown before the player's first three fights: a word-wrapped welcome under the title bar and a start
// button, which is the only way out (the close button is hidden). The fight starts when it closes.
class ArenaTutorialPopUp : public MessagePopUp {
public:
    static constexpr const char* POP_UP_ID = "ArenaTutorialPopUp";
    static constexpr const char* START_ARENA = "StartArena";
    static constexpr const char* TITEL = "Arena";
    static constexpr const char* MESSAGE =
        "Welcome to Arena!\n\nFor each  passed gate\n your hero gets 1x weapon.\n"
        "Just watch...\n\n Your hero does the job!";
    static constexpr double START_BUTTON_Y = 330;

    ArenaTutorialPopUp();
    ~ArenaTutorialPopUp() override;

    // The configuration that shows this pop-up: id "ArenaTutorialPopUp", its mediator, and "START_ARENA"
    // without a body as what follows its close.
    static PopUpConfigPtr createConfig(std::shared_ptr<ArenaTutorialPopUp> popUp);

    // None until addMessage().
    const std::shared_ptr<engine::Button>& startButton() const { return button(); }
};

} // namespace game
