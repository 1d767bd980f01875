#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/events/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ArtClass.h"
#include "game/view/FrameHandler.h"
#include "game/view/components/tutorial/TutorialArrow.h"
#include "game/view/popup/BasePopUp.h"
#include "game/view/popup/PopUpConfig.h"
#include "game/view/popup/score/FramedPortrait.h"
#include "game/view/popup/score/LevelItem.h"
#include "game/view/popup/score/ScoreItem.h"
#include "game/view/popup/treasure/DigBar.h"
#include "game/view/popup/treasure/TreasureBigItem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

// The result of an arena fight: the hero's framed portrait with the karma thrown, the damage dealt and the
// level, the treasure picked up, and one go at digging for more. The opener builds it in the order
// setTitel, addImageSkin, addScoreElements, addTreasureBigItem and shows it with createConfig().
//
// The dig button works once: a tap takes it away and raises "StartDigging". While digging runs, every
// cycle of DIG_CYCLE_FRAMES frames plays the dig sound on frame DIG_SOUND_FRAME and then raises
// "AskingForDiggedItem" once; delivering the find (setDiggedItemDataOnIndex) starts the next cycle.
class ArenaFinishedPopUp : public BasePopUp {
public:
    static constexpr const char* POP_UP_ID = "ArenaFinishedPopUp";
    static constexpr const char* START_DIGGING = "StartDigging";
    static constexpr const char* ASKING_FOR_DIGGED_ITEM = "AskingForDiggedItem";
    static constexpr const char* LEVEL_UP_TITEL = "Level Up!";
    static constexpr const char* DEFEAT_TITEL = "Defeat...";
    static constexpr const char* LEVEL_PREFIX = ScoreBadges::LEVEL_PREFIX;

    static constexpr double PORTRAIT_Y_PADDING = 20;
    static constexpr double EMPTY_PORTRAIT_WIDTH = FramedPortrait::EMPTY_PORTRAIT_WIDTH;
    static constexpr double EMPTY_PORTRAIT_HEIGHT = FramedPortrait::EMPTY_PORTRAIT_HEIGHT;
    static constexpr double ELEMENTS_Y_PADDING = 30;
    static constexpr double DIG_BUTTON_WIDTH = 208;
    static constexpr double DIG_BUTTON_HEIGHT = 60;
    static constexpr double SHOVEL_LABEL_GAP = 4;
    static constexpr double SHOVEL_LABEL_HEIGHT = 22;
    static constexpr double SHOVEL_ARROW_ROTATION_DEGREES = -90;
    static constexpr double CLOSE_ARROW_ROTATION_DEGREES = 45;
    // The close button's arrow touches the button this far in from its top-left corner.
    static constexpr double CLOSE_ARROW_INSET = 18;
    static constexpr int DIG_SOUND_FRAME = 20;
    static constexpr int DIG_CYCLE_FRAMES = 60;

    ArenaFinishedPopUp();
    ~ArenaFinishedPopUp() override;

    // Enter digs while the dig button is there, then closes once the close button is back.
    std::vector<engine::Button*> deviceDefaultButtons() const override {
        return {digButton_.get(), closeButton().get()};
    }

    // The configuration that shows this pop-up: id "ArenaFinishedPopUp", its mediator, and the main menu
    // as what follows its close.
    static PopUpConfigPtr createConfig(std::shared_ptr<ArenaFinishedPopUp> popUp);

    // The framed portrait of the worn skin, under the title bar (none: an empty frame's place).
    void addImageSkin(const ArtClass* frameClass);
    // The karma thrown, the damage dealt and the level on the portrait. On a level up the level badge stays
    // empty, and the level-up sound plays, until the slide-in has ended.
    void addScoreElements(std::int32_t distance, std::int32_t damage, std::int32_t level, bool levelUp);
    // The treasure with the coins and grapes picked up, the dig bar, the dig button and the shovel label.
    void addTreasureBigItem(std::int32_t coinsLoot, std::int32_t grapesLoot);
    void updateTreasureBigItem(std::int32_t coins, std::int32_t grapes);
    void setShovelText(const std::string& text);
    // Points up at the dig button from below its shovel label.
    void activeShovelTutorialArrow();
    // Takes the dig button's arrow away and points at the close button.
    void activeCloseButtonTutorialArrow();
    // Hides the close button and starts the dig cycles.
    void startDiggingMainLoop();
    void addDigBarItems(int amount);
    // Delivers the find asked for: the slot shows its icon and the next cycle starts.
    void setDiggedItemDataOnIndex(const ArtClass* icon, int index);
    // Ends the dig cycles and shows the close button again.
    void stopDigging();
    // Fills the level badge in, with its glitter, after a level up.
    void showingAnimationEnded() override;

    const std::shared_ptr<FramedPortrait>& portrait() const { return portrait_; }
    const std::shared_ptr<engine::Image>& portraitImage() const { return portrait_->image(); }
    const std::shared_ptr<ScoreItem>& distanceItem() const { return distanceItem_; }
    const std::shared_ptr<ScoreItem>& damageItem() const { return damageItem_; }
    const std::shared_ptr<LevelItem>& levelItem() const { return levelItem_; }
    const std::shared_ptr<TreasureBigItem>& treasure() const { return treasure_; }
    const std::shared_ptr<DigBar>& digBar() const { return digBar_; }
    const std::shared_ptr<engine::Button>& digButton() const { return digButton_; }
    const std::shared_ptr<engine::Label>& shovelLabel() const { return shovelLabel_; }
    // The arrows once made; on the pop-up only while they point.
    const std::shared_ptr<TutorialArrow>& shovelTutorialArrow() const { return shovelArrow_; }
    const std::shared_ptr<TutorialArrow>& closeButtonTutorialArrow() const { return closeArrow_; }
    bool isLevelUp() const { return isLevelUp_; }
    std::int32_t level() const { return level_; }
    bool isDigging() const { return digFrames_.isRunning(); }
    int digFrameCounter() const { return frameCounter_; }
    bool isWaitingForDiggedItem() const { return waiting_; }

private:
    void onDigButton();
    void onDigFrame();
    double contentCentreX() const;
    double bottomOf(const engine::DisplayObject& object) const;

    std::shared_ptr<FramedPortrait> portrait_;
    std::shared_ptr<ScoreItem> distanceItem_;
    std::shared_ptr<ScoreItem> damageItem_;
    std::shared_ptr<LevelItem> levelItem_;
    std::shared_ptr<TreasureBigItem> treasure_;
    std::shared_ptr<DigBar> digBar_;
    std::shared_ptr<engine::Button> digButton_;
    std::shared_ptr<engine::Label> shovelLabel_;
    std::shared_ptr<TutorialArrow> shovelArrow_;
    std::shared_ptr<TutorialArrow> closeArrow_;

    std::int32_t level_ = 0;
    bool isLevelUp_ = false;
    bool levelShown_ = false;
    bool digStarted_ = false;
    int frameCounter_ = 0;
    bool waiting_ = false;
    FrameHandler digFrames_{*this, [this] { onDigFrame(); }};
};

} // namespace game
