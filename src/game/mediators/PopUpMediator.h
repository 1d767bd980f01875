#pragma once

#include "engine/mvc/Mediator.h"
#include "engine/ui/PopUpLayer.h"
#include "game/view/popup/LoadingPopUp.h"
#include "game/view/popup/PopUpConfig.h"

#include <memory>

namespace game {

// Presents the modal pop-ups one at a time over everything else, dropping a request while one is open, and
// the loading pop-up at start-up.
class PopUpMediator : public engine::Mediator {
public:
    static constexpr const char* NAME = "PopUpMediator";
    static constexpr double OVERLAY_START_ALPHA = 0.55;
    static constexpr double OVERLAY_END_ALPHA = 0.75;
    static constexpr double ANIMATION_SECONDS = 0.7;

    PopUpMediator() : engine::Mediator(NAME) {}

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const engine::Notification& notification) override;
    void onRegister() override;

    const std::shared_ptr<engine::PopUpLayer>& popUpLayer() const { return layer_; }
    const std::shared_ptr<BasePopUp>& activePopUp() const { return activePopUp_; }
    const PopUpConfigPtr& activeConfig() const { return activeConfig_; }
    const std::shared_ptr<LoadingPopUp>& loadingPopUp() const { return loadingPopUp_; }

private:
    void show(const PopUpConfigPtr& config);
    void close(bool suppressCloseNotification);
    void showLoadingPopUp();
    void closeLoadingPopUp();

    std::shared_ptr<engine::PopUpLayer> layer_;
    PopUpConfigPtr activeConfig_;
    std::shared_ptr<BasePopUp> activePopUp_;
    std::shared_ptr<engine::Mediator> activeMediator_;
    std::shared_ptr<LoadingPopUp> loadingPopUp_;
    bool closing_ = false;
};

} // namespace game
