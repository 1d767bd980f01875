#pragma once

#include "game/mediators/ViewMediator.h"
#include "game/view/popup/LoadingPopUp.h"

namespace game {

// Moves the loading pop-up's bar and percentage as the pictures are drawn.
class LoadingPopUpMediator : public ViewMediator<LoadingPopUp> {
public:
    static constexpr const char* NAME = "LoadingPopUpMediator";
    explicit LoadingPopUpMediator(std::shared_ptr<LoadingPopUp> view) : ViewMediator(NAME, std::move(view)) {}

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const engine::Notification& notification) override;
};

} // namespace game
