#pragma once

#include "game/mediators/popups/PopUpBaseMediator.h"
#include "game/view/popup/QuitGamePopUp.h"

namespace game {

// The quit pop-up's controller: Quit asks the program to end (everything is saved as it happens);
// "Play on" and the close button close the pop-up.
class PopUpMediatorQuitGame : public PopUpBaseMediator {
public:
    PopUpMediatorQuitGame(const std::string& name, std::shared_ptr<QuitGamePopUp> view)
        : PopUpBaseMediator(name, std::move(view)) {}
    void onRegister() override;
};

} // namespace game
