#pragma once

#include "engine/mvc/Mediator.h"
#include "engine/platform/OnlineGamesService.h"

namespace game {

// Signs the player in to the online games service, submits both records to their leaderboards and shows
// the service's leaderboard view. Where the device has no such service it says so once at registration
// and ignores everything afterwards.
class GoogleGameCenterMediator : public engine::Mediator {
public:
    static constexpr const char* NAME = "GoogleGameCenterMediator";
    static constexpr const char* UNSUPPORTED_MESSAGE =
        "Google Play Games Services will not work on this platform.";
    static constexpr const char* SIGN_IN_FAILED_MESSAGE = "something went wrong signing in.";
    static constexpr const char* SIGNED_OUT_MESSAGE = "player signed out.";
    static constexpr const char* VIEW_CLOSED_MESSAGE = "view closed.";

    GoogleGameCenterMediator() : engine::Mediator(NAME) {}
    ~GoogleGameCenterMediator() override;

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const engine::Notification& notification) override;
    void onRegister() override;

private:
    void submitScores();
    void onOutcome(engine::OnlineGamesOutcome outcome);

    engine::OnlineGamesService* service_ = nullptr;
};

} // namespace game
