/*
 * Builds the whole question in the constructor, title included, so createConfig() can follow at
 * once with no other call between. Both buttons only dispatch events from the pop-up; quitting and
 * closing are left to the listeners.
 */
#include "game/view/popup/QuitGamePopUp.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"
#include "game/mediators/popups/PopUpMediatorQuitGame.h"
#include "game/view/theme/CustomTheme.h"

namespace game {

QuitGamePopUp::QuitGamePopUp() {
    setTitel(TITEL);
    const engine::Image& titelBar = *popUpTitelBG();
    messageLabel_ = addMessageLabel(MESSAGE, MESSAGE_WIDTH, MESSAGE_GAP);

    TextureManager& textures = TextureManager::getInstance();
    // Captures the constructor's locals by reference, so it must not be kept beyond the
    // constructor.
    const auto makeButton = [&](const ArtClass& up, const ArtClass& down, double y) {
        auto button =
            std::make_shared<engine::Button>(ControlledImage::fromTexture(textures.getTexture(up)),
                                             ControlledImage::fromTexture(textures.getTexture(down)));
        button->setWidth(BUTTON_WIDTH);
        button->setHeight(BUTTON_HEIGHT);
        // Centred on the title bar: a bar 438.5 wide would leave (438.5 - 238.5) / 2 = 100 on each
        // side.
        button->setPosition(titelBar.x() + (titelBar.width() - BUTTON_WIDTH) / 2, y);
        addChild(button);
        return button;
    };
    quitButton_ = makeButton(art::QuitGameButtonUp, art::QuitGameButtonDown, QUIT_BUTTON_Y);
    quitButton_->addEventListener(engine::DisplayEvents::TRIGGERED,
                                  [this](engine::Event&) { dispatchEventWith(QUIT_GAME); });
    // The quit button ends at 150 + 60 = 210, which leaves a gap of 20 above this one; a change of
    // height or position has to keep them apart.
    playOnButton_ = makeButton(art::PlayOnButtonUp, art::PlayOnButtonDown, PLAY_ON_BUTTON_Y);
    playOnButton_->addEventListener(engine::DisplayEvents::TRIGGERED,
                                    [this](engine::Event&) { dispatchEventWith(CLOSE_POP_UP); });
}

QuitGamePopUp::~QuitGamePopUp() = default;

PopUpConfigPtr QuitGamePopUp::createConfig(std::shared_ptr<QuitGamePopUp> popUp) {
    auto config = std::make_shared<PopUpConfig>();
    config->setPopUpId(POP_UP_ID);
    config->setMediator(PopUpConfig::mediatorOf<QuitGamePopUp, PopUpMediatorQuitGame>());
    // The config gets its own copy of the title, taken while popUp still holds the pop-up.
    config->setTitel(popUp->titelLabel()->text());
    config->setPopUpInstance(std::move(popUp));
    return config;
}

} // namespace game
