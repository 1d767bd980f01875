/*
 * Fills the shared pop-up frame with a message and a start button that stands in for the close
 * button. Pressing it only raises START_ARENA on the pop-up; closing is left to the listener, and
 * the notification named in createConfig() follows the close.
 */
#include "game/view/popup/ArenaTutorialPopUp.h"

#include "art/ArtClasses.h"
#include "game/ApplicationFacade.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"
#include "game/mediators/popups/PopUpMediatorArenaTutorial.h"
#include "game/view/theme/CustomTheme.h"

namespace game {

ArenaTutorialPopUp::ArenaTutorialPopUp() = default;

ArenaTutorialPopUp::~ArenaTutorialPopUp() = default;

PopUpConfigPtr ArenaTutorialPopUp::createConfig(std::shared_ptr<ArenaTutorialPopUp> popUp) {
    auto config = std::make_shared<PopUpConfig>();
    config->setPopUpId(POP_UP_ID);
    config->setMediator(PopUpConfig::mediatorOf<ArenaTutorialPopUp, PopUpMediatorArenaTutorial>());
    config->setTitel(popUp->titelLabel()->text());
    // Comes after the title is read, since the move empties popUp.
    config->setPopUpInstance(std::move(popUp));
    config->setCloseNotificationName(std::string(ApplicationFacade::START_ARENA));
    return config;
}

void ArenaTutorialPopUp::addMessage(const std::string& text) {
    const engine::Image& titelBar = *popUpTitelBG();
    messageLabel_ = addMessageLabel(text, MESSAGE_WIDTH, MESSAGE_GAP);

    TextureManager& textures = TextureManager::getInstance();
    startButton_ = std::make_shared<engine::Button>(
        ControlledImage::fromTexture(textures.getTexture(art::ArenaStartButtonUp)),
        ControlledImage::fromTexture(textures.getTexture(art::ArenaStartButtonDown)));
    startButton_->setWidth(START_BUTTON_WIDTH);
    startButton_->setHeight(START_BUTTON_HEIGHT);
    // The height is fixed, not measured from the message, so a longer text does not push the
    // button down. It shares the title bar's left edge: from x 80 it reaches 320.
    startButton_->setPosition(titelBar.x(), START_BUTTON_Y);
    startButton_->addEventListener(engine::DisplayEvents::TRIGGERED,
                                   [this](engine::Event&) { dispatchEventWith(START_ARENA); });
    addChild(startButton_);

    closeButton()->setVisible(false);
}

} // namespace game
