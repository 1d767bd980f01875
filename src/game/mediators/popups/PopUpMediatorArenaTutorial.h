#pragma once

#include "game/mediators/popups/PopUpBaseMediator.h"
#include "game/view/popup/ArenaTutorialPopUp.h"

namespace game {

// The arena tutorial pop-up's controller: the start button closes the pop-up, whose close notification
// starts the fight, and then starts it once more itself. The arena starts the same fight either way.
class PopUpMediatorArenaTutorial : public PopUpBaseMediator {
public:
    PopUpMediatorArenaTutorial(const std::string& name, std::shared_ptr<ArenaTutorialPopUp> view)
        : PopUpBaseMediator(name, std::move(view)) {}
    // Listens for the close button (as every pop-up) and for the start button.
    void onRegister() override;
};

} // namespace game
