#pragma once

#include "game/mediators/ViewMediator.h"
#include "game/model/GameData.h"
#include "game/view/screens/ScreenForge.h"

#include <string>

namespace game {

// Controls the forge. At registration it fills the rows from the game state and runs the tutorial rule;
// afterwards it answers the two navigation buttons and sells upgrades: an upgrade the coins cover raises
// the stat, is paid, saved, shown and reported. It hears no notifications and keeps no state.
class ScreenMediatorForge : public ViewMediator<ScreenForge> {
public:
    ScreenMediatorForge(const std::string& name, std::shared_ptr<ScreenForge> view)
        : ViewMediator(name, std::move(view)) {}

    // Listens to the buttons, fills the rows, listens to the upgrades and runs the tutorial rule, in that
    // order.
    void onRegister() override;

private:
    static GameData& gameData();
    void refreshRows();
    void upgrade(const std::string& upgradeName);
    void applyTutorialRule();
};

} // namespace game
