#pragma once

#include "engine/mvc/Mediator.h"

namespace engine {
class AnalyticsService;
}

namespace game {

// Reports how the game is used to the analytics service: one screen view for every screen and pop-up
// shown, one event for every tracking notification. Where the device has no analytics it says so once at
// registration and ignores everything afterwards.
class GoogleAnalitiscMediator : public engine::Mediator {
public:
    static constexpr const char* NAME = "GoogleAnalitiscMediator";
    static constexpr const char* UNSUPPORTED_MESSAGE = "Google Anaytics only works on iOS or Android.";

    GoogleAnalitiscMediator() : engine::Mediator(NAME) {}

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const engine::Notification& notification) override;
    void onRegister() override;

private:
    engine::AnalyticsService* service_ = nullptr;
};

} // namespace game
