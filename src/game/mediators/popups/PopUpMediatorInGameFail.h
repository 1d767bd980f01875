#pragma once

#include "game/mediators/popups/PopUpBaseMediator.h"
#include "game/view/popup/InGameFailPopUp.h"

namespace game {

// The failure pop-up's controller: "Try again" closes the pop-up quietly and restarts the gate run in place;
// the close button leads back to the main menu through the pop-up's close notification.
class PopUpMediatorInGameFail : public PopUpBaseMediator {
public:
    static constexpr const char* TRY_AGAIN_BUTTON_ID = "tryAgain";

    PopUpMediatorInGameFail(const std::string& name, std::shared_ptr<InGameFailPopUp> view)
        : PopUpBaseMediator(name, std::move(view)) {}
    void onRegister() override;
};

} // namespace game
