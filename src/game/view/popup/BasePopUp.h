#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

// The frame every pop-up shares: the title bar with its title and the close button to its right.
class BasePopUp : public engine::Sprite {
public:
    static constexpr const char* CLOSE_POP_UP = "ClosePopUp";
    static constexpr double TITEL_BAR_X_PADDING = 80;

    BasePopUp();
    ~BasePopUp() override;

    void setTitel(const std::string& text);
    // Adds a centred, word-wrapped message `width` wide, `gap` below the title bar, and returns it.
    std::shared_ptr<engine::Label> addMessageLabel(const std::string& text, double width, double gap);
    // Called by the presenter when the slide-in has ended and the pop-up is still open.
    virtual void showingAnimationEnded() {}
    // The buttons Enter may press, in order: it presses the first that can be pressed now. None by
    // default.
    virtual std::vector<engine::Button*> deviceDefaultButtons() const { return {}; }

    const std::shared_ptr<engine::Image>& popUpTitelBG() const { return popUpTitelBG_; }
    const std::shared_ptr<engine::Label>& titelLabel() const { return titelLabel_; }
    const std::shared_ptr<engine::Button>& closeButton() const { return closeButton_; }

private:
    std::shared_ptr<engine::Image> popUpTitelBG_;
    std::shared_ptr<engine::Label> titelLabel_;
    std::shared_ptr<engine::Button> closeButton_;
};

} // namespace game
