#include "game/view/popup/ArenaTutorialPopUp.h"

#include "art/ArtClasses.h"
#include "game/ApplicationFacade.h"
#include "game/mediators/popups/PopUpMediatorArenaTutorial.h"

namespace game {

ArenaTutorialPopUp::ArenaTutorialPopUp()
    : MessagePopUp(art::ArenaStartButtonUp, art::ArenaStartButtonDown, START_BUTTON_Y, START_ARENA) {
    closeButton()->setVisible(false);
}

ArenaTutorialPopUp::~ArenaTutorialPopUp() = default;

PopUpConfigPtr ArenaTutorialPopUp::createConfig(std::shared_ptr<ArenaTutorialPopUp> popUp) {
    auto config =
        PopUpConfig::of<ArenaTutorialPopUp, PopUpMediatorArenaTutorial>(POP_UP_ID, std::move(popUp));
    config->setCloseNotificationName(std::string(ApplicationFacade::START_ARENA));
    return config;
}

} // namespace game
