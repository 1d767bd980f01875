/*
 * Builds the pop-up's body in addMessage() and wraps the finished pop-up in a config. The title
 * has to be set before createConfig(), and a press on the button leaves as an event dispatched by
 * the pop-up itself.
 */
#include "game/view/popup/FBPresentPopUp.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"
#include "game/mediators/popups/PopUpMediatorFBPresent.h"
#include "game/view/theme/CustomTheme.h"

namespace game {

FBPresentPopUp::FBPresentPopUp() = default;

FBPresentPopUp::~FBPresentPopUp() = default;

PopUpConfigPtr FBPresentPopUp::createConfig(std::shared_ptr<FBPresentPopUp> popUp) {
    auto config = std::make_shared<PopUpConfig>();
    config->setPopUpId(POP_UP_ID);
    config->setMediator(PopUpConfig::mediatorOf<FBPresentPopUp, PopUpMediatorFBPresent>());
    // Copied from the label at this moment, so a title set later does not reach the config. It is
    // read before the move below empties popUp.
    config->setTitel(popUp->titelLabel()->text());
    config->setPopUpInstance(std::move(popUp));
    return config;
}

void FBPresentPopUp::addMessage(const std::string& text) {
    const engine::Image& titelBar = *popUpTitelBG();
    messageLabel_ = addMessageLabel(text, MESSAGE_WIDTH, ELEMENTS_Y_PADDING);

    TextureManager& textures = TextureManager::getInstance();
    communityButton_ = std::make_shared<engine::Button>(
        ControlledImage::fromTexture(textures.getTexture(art::FBLongButtonUp)),
        ControlledImage::fromTexture(textures.getTexture(art::FBLongButtonDown)));
    communityButton_->setWidth(BUTTON_WIDTH);
    communityButton_->setHeight(BUTTON_HEIGHT);
    communityButton_->setPosition(titelBar.x(), BUTTON_Y);
    // Captures a plain pointer: the pop-up owns the button, so a shared one would form a cycle
    // that frees neither.
    communityButton_->addEventListener(engine::DisplayEvents::TRIGGERED,
                                       [this](engine::Event&) { dispatchEventWith(GO_TO_RATING_PAGE); });
    addChild(communityButton_);
}

} // namespace game
