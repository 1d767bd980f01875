#pragma once

#include "game/mediators/ViewMediator.h"
#include "game/view/screens/ScreenInGame.h"

namespace game {

// Controls the gate run: its end leads to the arena.
class ScreenMediatorInGame : public ViewMediator<ScreenInGame> {
public:
    ScreenMediatorInGame(const std::string& name, std::shared_ptr<ScreenInGame> view)
        : ViewMediator(name, std::move(view)) {}
    void onRegister() override;
};

} // namespace game
