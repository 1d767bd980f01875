#include "game/view/popup/MessagePopUp.h"

#include "game/view/ButtonFactory.h"

namespace game {

MessagePopUp::MessagePopUp(const ArtClass& buttonUp, const ArtClass& buttonDown, double buttonY,
                           const char* buttonEvent)
    : buttonUp_(buttonUp), buttonDown_(buttonDown), buttonY_(buttonY), buttonEvent_(buttonEvent) {}

MessagePopUp::~MessagePopUp() = default;

void MessagePopUp::addMessage(const std::string& text) {
    messageLabel_ = addMessageLabel(text, MESSAGE_WIDTH, MESSAGE_GAP);
    button_ =
        ButtonFactory::addTo(*this, ButtonFactory::make(buttonUp_, &buttonDown_, BUTTON_WIDTH, BUTTON_HEIGHT),
                             popUpTitelBG()->x(), buttonY_, [this] { dispatchEventWith(buttonEvent_); });
}

} // namespace game
