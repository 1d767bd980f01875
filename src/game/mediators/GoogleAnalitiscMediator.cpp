#include "game/mediators/GoogleAnalitiscMediator.h"

#include "engine/platform/AnalyticsService.h"
#include "game/AppConstants.h"
#include "game/ApplicationFacade.h"
#include "game/mediators/SupportedService.h"
#include "game/model/DataProxy.h"
#include "game/view/popup/PopUpConfig.h"
#include "game/view/screens/BaseScreenConfig.h"

namespace game {

std::vector<std::string> GoogleAnalitiscMediator::listNotificationInterests() const {
    return {ApplicationFacade::SHOW_SCREEN,
            ApplicationFacade::SHOW_POP_UP,
            ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT,
            ApplicationFacade::TRACK_LEVEL_UP_EVENT,
            ApplicationFacade::TRACK_DIGGING_EVENT,
            ApplicationFacade::TRACK_SHURIKEN_UPGRADE_EVENT,
            ApplicationFacade::TRACK_SKIN_UNLOCK_EVENT,
            ApplicationFacade::TRACK_POTION_BUY_EVENT};
}

void GoogleAnalitiscMediator::onRegister() {
    engine::AnalyticsService* service =
        supportedService(ApplicationFacade::getInstance().services().analytics, UNSUPPORTED_MESSAGE);
    if (service == nullptr) {
        return;
    }
    service->createTracker(AppConstants::GA_TRACKING_ID);
    service_ = service;
}

void GoogleAnalitiscMediator::handleNotification(const engine::Notification& notification) {
    if (service_ == nullptr) {
        return;
    }
    const std::string& name = notification.getName();
    if (name == ApplicationFacade::SHOW_SCREEN) {
        if (const auto config = notification.bodyOr<ScreenConfigPtr>(nullptr)) {
            service_->trackScreenView(config->screenId());
        }
        return;
    }
    if (name == ApplicationFacade::SHOW_POP_UP) {
        if (const auto config = notification.bodyOr<PopUpConfigPtr>(nullptr)) {
            service_->trackScreenView(config->popUpId());
        }
        return;
    }
    if (name == ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT) {
        service_->trackEvent("BUTTON_CLICKED_EVENT", "BUTTON_CLICKED_" + notification.bodyOr<std::string>(""),
                             std::nullopt, std::nullopt);
        return;
    }
    if (name == ApplicationFacade::TRACK_DIGGING_EVENT) {
        service_->trackEvent("DIGGING_EVENT", "DIGGING_EVENT_" + notification.bodyOr<std::string>(""),
                             std::nullopt, std::nullopt);
        return;
    }
    const GameData& data = DataProxy::of(facade());
    const TrackingData& tracking = data.trackingData();
    if (name == ApplicationFacade::TRACK_LEVEL_UP_EVENT) {
        const std::int32_t level = data.monsterKilled();
        service_->trackEvent("LEVEL_UP_EVENT", "LEVEL_UP_" + std::to_string(level), std::nullopt, level);
    } else if (name == ApplicationFacade::TRACK_SHURIKEN_UPGRADE_EVENT) {
        const std::int32_t level = tracking.shurikenUpgradeLevel();
        service_->trackEvent("SHURIKEN_UPGRADE_EVENT",
                             "UPGRADE_" + tracking.shurikenUpgradeName().value_or("") + "_" +
                                 std::to_string(level),
                             std::nullopt, level);
    } else if (name == ApplicationFacade::TRACK_SKIN_UNLOCK_EVENT) {
        service_->trackEvent("SKIN_UNLOCK_EVENT", "SKIN_UNLOCKED_" + tracking.skinUnlockedName().value_or(""),
                             std::nullopt, std::nullopt);
    } else if (name == ApplicationFacade::TRACK_POTION_BUY_EVENT) {
        service_->trackEvent("POTION_BUY_EVENT", "POTION_BUY_" + tracking.potionBoughtName().value_or(""),
                             std::nullopt, std::nullopt);
    }
}

} // namespace game
