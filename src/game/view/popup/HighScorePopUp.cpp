#include "game/view/popup/HighScorePopUp.h"

#include "art/ArtClasses.h"
#include "game/mediators/popups/PopUpMediatorHighScore.h"
#include "game/view/ButtonFactory.h"
#include "game/view/popup/score/ScoreBadges.h"

namespace game {

HighScorePopUp::HighScorePopUp() : portrait_(std::make_shared<FramedPortrait>()) {
    const engine::Image& titelBar = *popUpTitelBG();
    portrait_->setPosition(0, titelBar.y() + titelBar.height() + ELEMENTS_Y_PADDING);
    addChild(portrait_);
}

HighScorePopUp::~HighScorePopUp() = default;

PopUpConfigPtr HighScorePopUp::createConfig(std::shared_ptr<HighScorePopUp> popUp) {
    return PopUpConfig::of<HighScorePopUp, PopUpMediatorHighScore>(POP_UP_ID, std::move(popUp));
}

void HighScorePopUp::addImageSkin(const ArtClass* frameClass) {
    portrait_->setFrame(frameClass);
    const double portraitBottom = portrait_->y() + portrait_->frameHeight();
    shareButton_ = makeButton(art::ShareButtonUp, art::ShareButtonDown, portraitBottom + ELEMENTS_Y_PADDING,
                              SHARE_CONTENT);
    onlineLaddersButton_ =
        makeButton(art::OnlineLaddersButtonUp, art::OnlineLaddersButtonDown,
                   shareButton_->y() + BUTTON_HEIGHT + ELEMENTS_Y_PADDING, OPEN_ONLINE_LADDERS);
}

std::shared_ptr<engine::Button> HighScorePopUp::makeButton(const ArtClass& up, const ArtClass& down, double y,
                                                           const char* event) {
    return ButtonFactory::addTo(*this, ButtonFactory::make(up, &down, BUTTON_WIDTH, BUTTON_HEIGHT), BUTTON_X,
                                y, [this, event] { dispatchEventWith(event); });
}

void HighScorePopUp::addScoreElements(std::int32_t distance, std::int32_t damage, std::int32_t level) {
    const ScoreBadges badges = portrait_->addBadges(distance, damage);
    distanceItem_ = badges.distance;
    damageItem_ = badges.damage;
    levelItem_ = badges.level;
    levelItem_->setValue(ScoreBadges::levelText(level));
}

} // namespace game
