#pragma once

#include "game/mediators/ViewMediator.h"
#include "game/view/screens/ScreenArena.h"

namespace game {

// Controls the arena: for now the end of a fight leads on to the forge.
class ScreenMediatorArena : public ViewMediator<ScreenArena> {
public:
    ScreenMediatorArena(const std::string& name, std::shared_ptr<ScreenArena> view)
        : ViewMediator(name, std::move(view)) {}
    void onRegister() override;
};

} // namespace game
