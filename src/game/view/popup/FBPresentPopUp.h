#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/view/popup/BasePopUp.h"
#include "game/view/popup/PopUpConfig.h"

#include <memory>
#include <string>

namespace game {

// The congratulation on every fifth level: a message naming the level and the community button, which
// raises "GoToRatingPage". The opener sets the title and the message.
class FBPresentPopUp : public BasePopUp {
public:
    static constexpr const char* POP_UP_ID = "FBPresentPopUp";
    static constexpr const char* TITEL = "Well done!";
    static constexpr const char* GO_TO_RATING_PAGE = "GoToRatingPage";

    static constexpr double ELEMENTS_Y_PADDING = 20;
    static constexpr double MESSAGE_WIDTH = 405;
    static constexpr double BUTTON_WIDTH = 240;
    static constexpr double BUTTON_HEIGHT = 60;
    static constexpr double BUTTON_Y = 395;

    FBPresentPopUp();
    ~FBPresentPopUp() override;

    std::vector<engine::Button*> deviceDefaultButtons() const override { return {communityButton_.get()}; }

    // The configuration that shows this pop-up: id "FBPresentPopUp", its mediator, nothing after its close.
    static PopUpConfigPtr createConfig(std::shared_ptr<FBPresentPopUp> popUp);

    // Adds the word-wrapped message below the title bar and the community button.
    void addMessage(const std::string& text);

    // None until addMessage().
    const std::shared_ptr<engine::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<engine::Button>& communityButton() const { return communityButton_; }

private:
    std::shared_ptr<engine::Label> messageLabel_;
    std::shared_ptr<engine::Button> communityButton_;
};

} // namespace game
