/*
 * Builds the quest's text, pictures and button in the constructor, placing several of them by the
 * title bar that the base class supplies, then wraps a finished pop-up for showing. The button
 * only raises an event on the pop-up.
 */
#include "game/view/popup/RatingQuestPopUp.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"
#include "game/mediators/popups/PopUpMediatorRatingQuest.h"
#include "game/view/theme/CustomTheme.h"

namespace game {

RatingQuestPopUp::RatingQuestPopUp() {
    const engine::Image& titelBar = *popUpTitelBG();
    questLabel_ = std::make_shared<engine::Label>(QUEST_TEXT);
    questLabel_->addStyleName(CustomTheme::CUSTOM_LABEL_LEFT);
    questLabel_->setWordWrap(true);
    questLabel_->setBoxWidth(TEXT_WIDTH);
    // The text starts below the title bar: with a bar at y 10 and 50 high, the label's y is 10 +
    // 50 + 20 = 80.
    questLabel_->setPosition(0, titelBar.y() + titelBar.height() + ELEMENTS_Y_PADDING);
    addChild(questLabel_);

    TextureManager& textures = TextureManager::getInstance();
    starsImage_ = ControlledImage::fromTexture(textures.getTexture(art::RatingQuest5Stars));
    starsImage_->setPosition(STARS_X, STARS_Y);
    addChild(starsImage_);

    heartsImage_ = ControlledImage::fromTexture(textures.getTexture(art::RatingQuest5Hearths));
    heartsImage_->setPosition(titelBar.x() + HEARTS_X_OFFSET, HEARTS_Y);
    addChild(heartsImage_);

    ratingButton_ = std::make_shared<engine::Button>(
        ControlledImage::fromTexture(textures.getTexture(art::RatingButtonUp)),
        ControlledImage::fromTexture(textures.getTexture(art::RatingButtonDown)));
    ratingButton_->setWidth(BUTTON_WIDTH);
    ratingButton_->setHeight(BUTTON_HEIGHT);
    ratingButton_->setPosition(titelBar.x(), BUTTON_Y);
    // The listener holds a bare `this`, so the button must not be triggered after the pop-up is
    // gone.
    ratingButton_->addEventListener(engine::DisplayEvents::TRIGGERED,
                                    [this](engine::Event&) { dispatchEventWith(GO_TO_RATING_PAGE); });
    addChild(ratingButton_);
}

RatingQuestPopUp::~RatingQuestPopUp() = default;

PopUpConfigPtr RatingQuestPopUp::createConfig(std::shared_ptr<RatingQuestPopUp> popUp) {
    auto config = std::make_shared<PopUpConfig>();
    config->setPopUpId(POP_UP_ID);
    config->setMediator(PopUpConfig::mediatorOf<RatingQuestPopUp, PopUpMediatorRatingQuest>());
    // The title is read before the next line moves the pointer away; in the other order `popUp`
    // would be null here. The opener has to set the title before this call.
    config->setTitel(popUp->titelLabel()->text());
    config->setPopUpInstance(std::move(popUp));
    return config;
}

} // namespace game
