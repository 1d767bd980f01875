#pragma once

#include "game/mediators/ViewMediator.h"
#include "game/model/GameData.h"
#include "game/model/SkinData.h"
#include "game/view/screens/ScreenLabor.h"

#include <string>

namespace game {

// Controls the laboratory. At registration it fills the rows and the skin gallery from the game state and
// runs the tutorial rule; afterwards it answers the two navigation buttons, sells the items through the
// resource manager, sells and chooses skins and plays their jump sounds. A chosen skin is worn from the next
// arrival at the main menu. It hears no notifications and keeps no state.
class ScreenMediatorLabor : public ViewMediator<ScreenLabor> {
public:
    ScreenMediatorLabor(const std::string& name, std::shared_ptr<ScreenLabor> view)
        : ViewMediator(name, std::move(view)) {}

    // Listens to the buttons and the gallery, fills the rows, listens to the items, fills the gallery and
    // runs the tutorial rule, in that order.
    void onRegister() override;

private:
    static GameData& gameData();
    void refreshRows();
    void refreshGallery();
    void buyItem(const std::string& itemName);
    void buySkin(SkinData& skin);
    static void chooseSkin(const SkinData& skin);
    void applyTutorialRule();
};

} // namespace game
