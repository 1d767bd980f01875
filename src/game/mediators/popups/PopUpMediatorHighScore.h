#pragma once

#include "game/mediators/popups/PopUpBaseMediator.h"
#include "game/view/popup/HighScorePopUp.h"

namespace game {

// The high score pop-up's controller: share and leaderboards ask the platform services and are tracked;
// the pop-up stays open after either.
class PopUpMediatorHighScore : public PopUpBaseMediator {
public:
    static constexpr const char* SHARE_BUTTON_ID = "shareContent";
    static constexpr const char* ONLINE_LADDERS_BUTTON_ID = "openOnlineLadders";

    PopUpMediatorHighScore(const std::string& name, std::shared_ptr<HighScorePopUp> view)
        : PopUpBaseMediator(name, std::move(view)) {}
    void onRegister() override;
};

} // namespace game
