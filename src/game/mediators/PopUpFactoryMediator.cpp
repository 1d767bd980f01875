#include "game/mediators/PopUpFactoryMediator.h"

#include "game/ApplicationFacade.h"
#include "game/model/DataProxy.h"
#include "game/view/popup/HighScorePopUp.h"

namespace game {

std::vector<std::string> PopUpFactoryMediator::listNotificationInterests() const {
    return {ApplicationFacade::CREATE_AND_SHOW_HIGH_SCORE_POP_UP};
}

void PopUpFactoryMediator::handleNotification(const engine::Notification& notification) {
    if (notification.getName() == ApplicationFacade::CREATE_AND_SHOW_HIGH_SCORE_POP_UP) {
        createAndShowHighScorePopUp();
    }
}

void PopUpFactoryMediator::createAndShowHighScorePopUp() {
    const GameData& data = DataProxy::of(ApplicationFacade::getInstance());
    auto popUp = std::make_shared<HighScorePopUp>();
    popUp->setTitel(HighScorePopUp::TITEL);
    popUp->addImageSkin(data.skinData() ? data.skinData()->skin_Frame_Class() : nullptr);
    popUp->addScoreElements(data.highScoreDistance(), data.highScoreDamage(), data.monsterKilled());
    sendNotification(ApplicationFacade::SHOW_POP_UP, HighScorePopUp::createConfig(popUp));
}

} // namespace game
