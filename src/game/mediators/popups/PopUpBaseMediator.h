#pragma once

#include "game/mediators/ViewMediator.h"
#include "game/view/popup/BasePopUp.h"

namespace game {

// The base of every pop-up's mediator: the close button's "ClosePopUp" becomes CLOSE_THIS_POP_UP.
class PopUpBaseMediator : public ViewMediator<BasePopUp> {
public:
    PopUpBaseMediator(const std::string& name, std::shared_ptr<BasePopUp> view)
        : ViewMediator(name, std::move(view)) {}
    void onRegister() override;
};

} // namespace game
