#pragma once

#include "engine/mvc/Mediator.h"

#include <string>
#include <vector>

namespace game {

// Builds the high score pop-up from the game state when the main menu asks for it, and has it shown.
// Registered once at start-up; it has no view.
class PopUpFactoryMediator : public engine::Mediator {
public:
    static constexpr const char* NAME = "PopUpFactoryMediator";
    PopUpFactoryMediator() : engine::Mediator(NAME) {}

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const engine::Notification& notification) override;

private:
    void createAndShowHighScorePopUp();
};

} // namespace game
