#include "game/view/popup/FBPresentPopUp.h"

#include "art/ArtClasses.h"
#include "game/mediators/popups/PopUpMediatorFBPresent.h"
#include "game/view/ButtonFactory.h"
#include "game/view/theme/CustomTheme.h"

namespace game {

FBPresentPopUp::FBPresentPopUp() = default;

FBPresentPopUp::~FBPresentPopUp() = default;

PopUpConfigPtr FBPresentPopUp::createConfig(std::shared_ptr<FBPresentPopUp> popUp) {
    return PopUpConfig::of<FBPresentPopUp, PopUpMediatorFBPresent>(POP_UP_ID, std::move(popUp));
}

void FBPresentPopUp::addMessage(const std::string& text) {
    const engine::Image& titelBar = *popUpTitelBG();
    messageLabel_ = addMessageLabel(text, MESSAGE_WIDTH, ELEMENTS_Y_PADDING);

    communityButton_ = ButtonFactory::addTo(
        *this, ButtonFactory::make(art::FBLongButtonUp, &art::FBLongButtonDown, BUTTON_WIDTH, BUTTON_HEIGHT),
        titelBar.x(), BUTTON_Y, [this] { dispatchEventWith(GO_TO_RATING_PAGE); });
}

} // namespace game
