#include "game/view/popup/FBPresentPopUp.h"

#include "art/ArtClasses.h"
#include "game/mediators/popups/PopUpMediatorFBPresent.h"

namespace game {

FBPresentPopUp::FBPresentPopUp()
    : MessagePopUp(art::FBLongButtonUp, art::FBLongButtonDown, BUTTON_Y, GO_TO_RATING_PAGE) {}

FBPresentPopUp::~FBPresentPopUp() = default;

PopUpConfigPtr FBPresentPopUp::createConfig(std::shared_ptr<FBPresentPopUp> popUp) {
    return PopUpConfig::of<FBPresentPopUp, PopUpMediatorFBPresent>(POP_UP_ID, std::move(popUp));
}

} // namespace game
