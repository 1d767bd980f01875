#pragma once

#include "game/mediators/ViewMediator.h"
#include "game/model/GameData.h"
#include "game/view/screens/ScreenMainMenue.h"

#include <cstdint>
#include <string>

namespace game {

// Controls the main menu. At registration it sets the screen up from the game state (header, hero, monster,
// tutorial arrows, sound buttons) and runs the two reminder checks; afterwards it only answers the screen's
// buttons. It hears no notifications and keeps no state: everything is read from GameData when needed.
class ScreenMediatorMainMenue : public ViewMediator<ScreenMainMenue> {
public:
    static constexpr double MS_PER_HOUR = 3600000;
    // The community present comes with every level that is a multiple of this.
    static constexpr std::int32_t FB_PRESENT_LEVEL_STEP = 5;

    ScreenMediatorMainMenue(const std::string& name, std::shared_ptr<ScreenMainMenue> view)
        : ViewMediator(name, std::move(view)) {}

    // Sets the menu up and runs the tutorial rule and the reminder checks, in that order.
    void onRegister() override;

    // The community present's congratulation on reaching `level`.
    static std::string fbPresentMessage(std::int32_t level);

private:
    static GameData& gameData();
    void listenToButtons();
    void setSoundMuted(bool muted, const char* trackedButton);
    void openCommunityPage();
    void applyTutorialRule();
    void checkRatingQuest();
    void checkFBPresent();
    void openRatingQuest();
    void openFBPresent(const std::string& message);
};

} // namespace game
