#include "game/mediators/ShareMediator.h"

#include "engine/platform/SharingService.h"
#include "game/AppConstants.h"
#include "game/ApplicationFacade.h"
#include "game/TextureManager.h"
#include "game/model/DataProxy.h"

namespace game {

std::string ShareMediator::shareMessage(std::int32_t highScoreDistance, std::int32_t highScoreDamage,
                                        const WebLinks& links) {
    std::string message = "My Flinterpip has collected " + std::to_string(highScoreDistance) +
                          " shurikens and dealt " + std::to_string(highScoreDamage) +
                          " damage to the monsters!\n\n";
    if (!links.iosDownloadUrl.empty() || !links.androidDownloadUrl.empty()) {
        message += "Here are the links to stores:\n";
        if (!links.iosDownloadUrl.empty()) {
            message += "iOS: " + links.iosDownloadUrl + "\n";
        }
        if (!links.androidDownloadUrl.empty()) {
            message += "Android: " + links.androidDownloadUrl + "\n";
        }
        message += "\n";
    }
    return message + "Have fun!";
}

std::vector<std::string> ShareMediator::listNotificationInterests() const {
    return {ApplicationFacade::SHARE_CONTENT};
}

void ShareMediator::onRegister() {
    engine::Services& services = ApplicationFacade::getInstance().services();
    engine::SharingService* service = services.sharing;
    if (service == nullptr || !service->isSupported()) {
        services.log.expectedDiagnostic(UNSUPPORTED_MESSAGE);
        return;
    }
    service->create();
    service_ = service;
}

void ShareMediator::handleNotification(const engine::Notification& notification) {
    if (service_ != nullptr && notification.getName() == ApplicationFacade::SHARE_CONTENT) {
        share();
    }
}

void ShareMediator::share() {
    const GameData& data = facade().retrieveProxyAs<DataProxy>(DataProxy::NAME)->gameData();
    // The frame is drawn with every other picture at start-up; before that the share goes without one.
    engine::Bitmap picture;
    TextureManager& textures = TextureManager::getInstance();
    if (data.skinData() && data.skinData()->skin_Frame_Class() != nullptr &&
        textures.isLoaded(*data.skinData()->skin_Frame_Class())) {
        picture = textures.getBitMapData(*data.skinData()->skin_Frame_Class());
    }
    const std::string note =
        service_->shareMessageWithImage(SUBJECT,
                                        shareMessage(data.highScoreDistance(), data.highScoreDamage(),
                                                     ApplicationFacade::getInstance().webLinks()),
                                        false, picture, fullScreenWidth_ / 4, fullScreenHeight_ / 4);
    // A computer has no share sheet to show; the player reads there what was done.
    if (!note.empty()) {
        sendNotification(ApplicationFacade::SHOW_NOTE, note);
    }
}

} // namespace game
