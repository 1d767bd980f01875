#pragma once

#include "game/mediators/ViewMediator.h"
#include "game/view/screens/ScreenForge.h"

namespace game {

// Controls the forge: from here the player goes on to the laboratory.
class ScreenMediatorForge : public ViewMediator<ScreenForge> {
public:
    ScreenMediatorForge(const std::string& name, std::shared_ptr<ScreenForge> view)
        : ViewMediator(name, std::move(view)) {}
    void onRegister() override;
};

} // namespace game
