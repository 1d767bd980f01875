#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ArtClass.h"
#include "game/view/popup/BasePopUp.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

// A pop-up that tells the player something: a centred, word-wrapped message under the title bar and one
// wide button under it, its left edge under the title bar's, which raises the pop-up's view event and which
// Enter presses. The opener sets the title and adds the message.
class MessagePopUp : public BasePopUp {
public:
    static constexpr double MESSAGE_WIDTH = 405;
    static constexpr double MESSAGE_GAP = 20;
    static constexpr double BUTTON_WIDTH = 240;
    static constexpr double BUTTON_HEIGHT = 60;

    ~MessagePopUp() override;

    std::vector<engine::Button*> deviceDefaultButtons() const override { return {button_.get()}; }

    // Adds the message below the title bar and the button.
    void addMessage(const std::string& text);

    // None until addMessage().
    const std::shared_ptr<engine::Label>& messageLabel() const { return messageLabel_; }

protected:
    // The button of `buttonUp` and `buttonDown` art stands `buttonY` down and raises `buttonEvent`.
    MessagePopUp(const ArtClass& buttonUp, const ArtClass& buttonDown, double buttonY,
                 const char* buttonEvent);

    // None until addMessage().
    const std::shared_ptr<engine::Button>& button() const { return button_; }

private:
    const ArtClass& buttonUp_;
    const ArtClass& buttonDown_;
    double buttonY_;
    const char* buttonEvent_;
    std::shared_ptr<engine::Label> messageLabel_;
    std::shared_ptr<engine::Button> button_;
};

} // namespace game
