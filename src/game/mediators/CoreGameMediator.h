#pragma once

#include "engine/ui/ScreenNavigator.h"
#include "game/mediators/ViewMediator.h"
#include "game/view/CoreGame.h"
#include "game/view/screens/BaseScreenConfig.h"

#include <memory>

namespace game {

// Builds the game view once the pictures exist, shows the first screen and carries out every screen change
// behind the black fade; applies a skin picked in the laboratory on the way into the main menu.
class CoreGameMediator : public ViewMediator<CoreGame> {
public:
    static constexpr const char* NAME = "BaseGameMediator";

    explicit CoreGameMediator(std::shared_ptr<CoreGame> view) : ViewMediator(NAME, std::move(view)) {}

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const engine::Notification& notification) override;
    void onRegister() override;

    const std::shared_ptr<engine::ScreenNavigator>& navigator() const { return navigator_; }
    const std::shared_ptr<ResourcesHeader>& header() const { return header_; }
    const std::shared_ptr<BlackScreenFadeEffectComponent>& blackLayer() const { return blackLayer_; }
    const ScreenConfigPtr& activeScreenConfig() const { return activeConfig_; }

private:
    void onTexturesLoaded();
    void onShowScreen(const ScreenConfigPtr& config);
    void onFullBlack();
    void onScreenChanged();
    void updateResourcesHeader();

    std::shared_ptr<engine::ScreenNavigator> navigator_;
    ScreenConfigPtr activeConfig_;
    std::shared_ptr<BlackScreenFadeEffectComponent> blackLayer_;
    std::shared_ptr<ResourcesHeader> header_;
};

} // namespace game
