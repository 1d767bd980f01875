#pragma once

#include "engine/ui/Button.h"
#include "game/view/popup/MessagePopUp.h"
#include "game/view/popup/PopUpConfig.h"

#include <memory>

namespace game {

// The congratulation on every fifth level: a message naming the level and the community button, which
// raises "GoToRatingPage". The opener sets the title and the message.
class FBPresentPopUp : public MessagePopUp {
public:
    static constexpr const char* POP_UP_ID = "FBPresentPopUp";
    static constexpr const char* TITEL = "Well done!";
    static constexpr const char* GO_TO_RATING_PAGE = "GoToRatingPage";
    static constexpr double BUTTON_Y = 395;

    FBPresentPopUp();
    ~FBPresentPopUp() override;

    // The configuration that shows this pop-up: id "FBPresentPopUp", its mediator, nothing after its close.
    static PopUpConfigPtr createConfig(std::shared_ptr<FBPresentPopUp> popUp);

    // None until addMessage().
    const std::shared_ptr<engine::Button>& communityButton() const { return button(); }
};

} // namespace game
