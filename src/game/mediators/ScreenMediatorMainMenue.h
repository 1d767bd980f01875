#pragma once

#include "game/mediators/ViewMediator.h"
#include "game/view/screens/ScreenMainMenue.h"

namespace game {

// Controls the main menu: "PlayGame" starts a game.
class ScreenMediatorMainMenue : public ViewMediator<ScreenMainMenue> {
public:
    ScreenMediatorMainMenue(const std::string& name, std::shared_ptr<ScreenMainMenue> view)
        : ViewMediator(name, std::move(view)) {}
    void onRegister() override;
};

} // namespace game
