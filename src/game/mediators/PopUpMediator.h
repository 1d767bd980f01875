#pragma once

#include "engine/core/Timer.h"
#include "engine/mvc/Mediator.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpLayer.h"
#include "game/view/popup/LeaderboardPopUp.h"
#include "game/view/popup/LoadingPopUp.h"
#include "game/view/popup/PopUpConfig.h"

#include <memory>

namespace game {

// Presents the modal pop-ups one at a time over everything else, dropping a request while one is open, the
// loading pop-up at start-up, the local leaderboards, which lie over the pop-up that asked for them, and
// short notes, shown above everything for NOTE_MS without taking any touch.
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
    const std::shared_ptr<LeaderboardPopUp>& leaderboardPopUp() const { return leaderboardPopUp_; }
    // What Back and Enter answer: the leaderboards where they lie over the open pop-up, else that pop-up.
    BasePopUp* popUpInFront() const {
        return leaderboardPopUp_ ? static_cast<BasePopUp*>(leaderboardPopUp_.get()) : activePopUp_.get();
    }
    // The note on screen, or none.
    const std::shared_ptr<engine::Sprite>& note() const { return note_; }
    const std::shared_ptr<engine::Label>& noteLabel() const { return noteLabel_; }

    static constexpr double NOTE_MS = 3000;
    static constexpr double NOTE_WIDTH = 600;
    static constexpr double NOTE_HEIGHT = 44;
    static constexpr double NOTE_BOTTOM_GAP = 150;

private:
    void show(const PopUpConfigPtr& config);
    void close(bool suppressCloseNotification);
    void showLoadingPopUp();
    void openLoadingPopUp();
    void closeLoadingPopUp();
    void showLeaderboardPopUp(std::shared_ptr<LeaderboardPopUp> popUp);
    void closeLeaderboardPopUp();
    void showNote(const std::string& text);
    void hideNote();

    std::shared_ptr<engine::PopUpLayer> layer_;
    PopUpConfigPtr activeConfig_;
    std::shared_ptr<BasePopUp> activePopUp_;
    std::shared_ptr<engine::Mediator> activeMediator_;
    std::shared_ptr<LoadingPopUp> loadingPopUp_;
    std::shared_ptr<LeaderboardPopUp> leaderboardPopUp_;
    std::shared_ptr<engine::Sprite> note_;
    std::shared_ptr<engine::Label> noteLabel_;
    std::unique_ptr<engine::Timer> noteTimer_;
    // Looks each tick whether the loading pop-up's picture is drawn, while the pop-up waits for it.
    std::unique_ptr<engine::Timer> loadingPictureWait_;
    bool closing_ = false;
};

} // namespace game
