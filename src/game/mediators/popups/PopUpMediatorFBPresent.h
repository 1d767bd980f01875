#pragma once

#include "game/mediators/popups/PopUpBaseMediator.h"
#include "game/view/popup/FBPresentPopUp.h"

namespace game {

// The community present's controller: the community button closes the pop-up and opens the community page;
// nothing is saved, so the present comes again at the next fifth level.
class PopUpMediatorFBPresent : public PopUpBaseMediator {
public:
    static constexpr const char* COMMUNITY_BUTTON_ID = "facebookPage";

    PopUpMediatorFBPresent(const std::string& name, std::shared_ptr<FBPresentPopUp> view)
        : PopUpBaseMediator(name, std::move(view)) {}
    void onRegister() override;
};

} // namespace game
