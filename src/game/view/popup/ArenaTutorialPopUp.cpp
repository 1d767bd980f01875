#include "game/view/popup/ArenaTutorialPopUp.h"

#include "art/ArtClasses.h"
#include "game/ApplicationFacade.h"
#include "game/mediators/popups/PopUpMediatorArenaTutorial.h"
#include "game/view/ButtonFactory.h"
#include "game/view/theme/CustomTheme.h"

namespace game {

ArenaTutorialPopUp::ArenaTutorialPopUp() = default;

ArenaTutorialPopUp::~ArenaTutorialPopUp() = default;

PopUpConfigPtr ArenaTutorialPopUp::createConfig(std::shared_ptr<ArenaTutorialPopUp> popUp) {
    auto config =
        PopUpConfig::of<ArenaTutorialPopUp, PopUpMediatorArenaTutorial>(POP_UP_ID, std::move(popUp));
    config->setCloseNotificationName(std::string(ApplicationFacade::START_ARENA));
    return config;
}

void ArenaTutorialPopUp::addMessage(const std::string& text) {
    const engine::Image& titelBar = *popUpTitelBG();
    messageLabel_ = addMessageLabel(text, MESSAGE_WIDTH, MESSAGE_GAP);

    startButton_ =
        ButtonFactory::addTo(*this,
                             ButtonFactory::make(art::ArenaStartButtonUp, &art::ArenaStartButtonDown,
                                                 START_BUTTON_WIDTH, START_BUTTON_HEIGHT),
                             titelBar.x(), START_BUTTON_Y, [this] { dispatchEventWith(START_ARENA); });

    closeButton()->setVisible(false);
}

} // namespace game
