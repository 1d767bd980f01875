#pragma once

#include "game/mediators/ViewMediator.h"
#include "game/view/screens/ScreenLabor.h"

namespace game {

// Controls the laboratory: from here the player goes back to the main menu.
class ScreenMediatorLabor : public ViewMediator<ScreenLabor> {
public:
    ScreenMediatorLabor(const std::string& name, std::shared_ptr<ScreenLabor> view)
        : ViewMediator(name, std::move(view)) {}
    void onRegister() override;
};

} // namespace game
