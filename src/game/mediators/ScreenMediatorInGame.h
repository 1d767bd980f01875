#pragma once

#include "game/mediators/ViewMediator.h"
#include "game/view/screens/ScreenInGame.h"

#include <string>
#include <vector>

namespace game {

// Controls the gate run: every passed gate pair is one karma; a crash leads to the arena when at least one
// gate was passed and to the failure pop-up otherwise, from where the run can restart in place.
class ScreenMediatorInGame : public ViewMediator<ScreenInGame> {
public:
    static constexpr const char* FAIL_POP_UP_ID = "InGameFailPopUp";
    static constexpr const char* FAIL_TITEL = "Help";
    static constexpr const char* FAIL_MESSAGE =
        "You have to pass at least 1 gate to progress...\n\nTry again!";

    ScreenMediatorInGame(const std::string& name, std::shared_ptr<ScreenInGame> view)
        : ViewMediator(name, std::move(view)) {}

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const engine::Notification& notification) override;
    void onRegister() override;

private:
    void onGatePassed();
    void onGameOver();
};

} // namespace game
