#include "game/view/popup/RatingQuestPopUp.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"
#include "game/mediators/popups/PopUpMediatorRatingQuest.h"
#include "game/view/ButtonFactory.h"
#include "game/view/theme/CustomTheme.h"

namespace game {

RatingQuestPopUp::RatingQuestPopUp() {
    const engine::Image& titelBar = *popUpTitelBG();
    questLabel_ = std::make_shared<engine::Label>(QUEST_TEXT);
    questLabel_->addStyleName(CustomTheme::CUSTOM_LABEL_LEFT);
    questLabel_->setWordWrap(true);
    questLabel_->setBoxWidth(TEXT_WIDTH);
    questLabel_->setPosition(0, titelBar.y() + titelBar.height() + ELEMENTS_Y_PADDING);
    addChild(questLabel_);

    TextureManager& textures = TextureManager::getInstance();
    starsImage_ = ControlledImage::fromTexture(textures.getTexture(art::RatingQuest5Stars));
    starsImage_->setPosition(STARS_X, STARS_Y);
    addChild(starsImage_);

    heartsImage_ = ControlledImage::fromTexture(textures.getTexture(art::RatingQuest5Hearths));
    heartsImage_->setPosition(titelBar.x() + HEARTS_X_OFFSET, HEARTS_Y);
    addChild(heartsImage_);

    ratingButton_ = ButtonFactory::addTo(
        *this, ButtonFactory::make(art::RatingButtonUp, &art::RatingButtonDown, BUTTON_WIDTH, BUTTON_HEIGHT),
        titelBar.x(), BUTTON_Y, [this] { dispatchEventWith(GO_TO_RATING_PAGE); });
}

RatingQuestPopUp::~RatingQuestPopUp() = default;

PopUpConfigPtr RatingQuestPopUp::createConfig(std::shared_ptr<RatingQuestPopUp> popUp) {
    return PopUpConfig::of<RatingQuestPopUp, PopUpMediatorRatingQuest>(POP_UP_ID, std::move(popUp));
}

} // namespace game
