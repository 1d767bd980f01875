#include "game/view/popup/QuitGamePopUp.h"

#include "art/ArtClasses.h"
#include "game/mediators/popups/PopUpMediatorQuitGame.h"
#include "game/view/ButtonFactory.h"
#include "game/view/theme/CustomTheme.h"

namespace game {

QuitGamePopUp::QuitGamePopUp() {
    setTitel(TITEL);
    const engine::Image& titelBar = *popUpTitelBG();
    messageLabel_ = addMessageLabel(MESSAGE, MESSAGE_WIDTH, MESSAGE_GAP);

    const double buttonX = titelBar.x() + (titelBar.width() - BUTTON_WIDTH) / 2;
    quitButton_ = ButtonFactory::addTo(
        *this,
        ButtonFactory::make(art::QuitGameButtonUp, &art::QuitGameButtonDown, BUTTON_WIDTH, BUTTON_HEIGHT),
        buttonX, QUIT_BUTTON_Y, [this] { dispatchEventWith(QUIT_GAME); });
    playOnButton_ = ButtonFactory::addTo(
        *this, ButtonFactory::make(art::PlayOnButtonUp, &art::PlayOnButtonDown, BUTTON_WIDTH, BUTTON_HEIGHT),
        buttonX, PLAY_ON_BUTTON_Y, [this] { dispatchEventWith(CLOSE_POP_UP); });
}

QuitGamePopUp::~QuitGamePopUp() = default;

PopUpConfigPtr QuitGamePopUp::createConfig(std::shared_ptr<QuitGamePopUp> popUp) {
    return PopUpConfig::of<QuitGamePopUp, PopUpMediatorQuitGame>(POP_UP_ID, std::move(popUp));
}

} // namespace game
