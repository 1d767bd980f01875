#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "game/ArtClass.h"
#include "game/view/popup/BasePopUp.h"
#include "game/view/popup/PopUpConfig.h"
#include "game/view/popup/score/FramedPortrait.h"
#include "game/view/popup/score/LevelItem.h"
#include "game/view/popup/score/ScoreItem.h"

#include <cstdint>
#include <memory>

namespace game {

// The player's records on the framed portrait of the worn skin (best distance, most damage in one fight and
// the level), with a share button and a leaderboards button under the portrait. Built in the order
// setTitel, addImageSkin, addScoreElements and shown with createConfig().
class HighScorePopUp : public BasePopUp {
public:
    static constexpr const char* POP_UP_ID = "HighScorePopUp";
    static constexpr const char* TITEL = "Highscore";
    static constexpr const char* SHARE_CONTENT = "ShareContent";
    static constexpr const char* OPEN_ONLINE_LADDERS = "OpenOnlineLadders";
    static constexpr const char* LEVEL_PREFIX = ScoreBadges::LEVEL_PREFIX;

    static constexpr double ELEMENTS_Y_PADDING = 30;
    static constexpr double EMPTY_PORTRAIT_WIDTH = FramedPortrait::EMPTY_PORTRAIT_WIDTH;
    static constexpr double EMPTY_PORTRAIT_HEIGHT = FramedPortrait::EMPTY_PORTRAIT_HEIGHT;
    static constexpr double BUTTON_X = 80;
    static constexpr double BUTTON_WIDTH = 240;
    static constexpr double BUTTON_HEIGHT = 60;

    HighScorePopUp();
    ~HighScorePopUp() override;

    std::vector<engine::Button*> deviceDefaultButtons() const override { return {shareButton_.get()}; }

    // The configuration that shows this pop-up: id "HighScorePopUp", its mediator, nothing after its close.
    static PopUpConfigPtr createConfig(std::shared_ptr<HighScorePopUp> popUp);

    // The portrait of the frame art (none: an empty frame's place) and the two buttons under it.
    void addImageSkin(const ArtClass* frameClass);
    // The distance and damage badges at the portrait's top corners and the level badge at its bottom.
    void addScoreElements(std::int32_t distance, std::int32_t damage, std::int32_t level);

    const std::shared_ptr<FramedPortrait>& portrait() const { return portrait_; }
    const std::shared_ptr<engine::Image>& portraitImage() const { return portrait_->image(); }
    // None until addImageSkin().
    const std::shared_ptr<engine::Button>& shareButton() const { return shareButton_; }
    const std::shared_ptr<engine::Button>& onlineLaddersButton() const { return onlineLaddersButton_; }
    // None until addScoreElements().
    const std::shared_ptr<ScoreItem>& distanceItem() const { return distanceItem_; }
    const std::shared_ptr<ScoreItem>& damageItem() const { return damageItem_; }
    const std::shared_ptr<LevelItem>& levelItem() const { return levelItem_; }

private:
    std::shared_ptr<engine::Button> makeButton(const ArtClass& up, const ArtClass& down, double y,
                                               const char* event);

    std::shared_ptr<FramedPortrait> portrait_;
    std::shared_ptr<engine::Button> shareButton_;
    std::shared_ptr<engine::Button> onlineLaddersButton_;
    std::shared_ptr<ScoreItem> distanceItem_;
    std::shared_ptr<ScoreItem> damageItem_;
    std::shared_ptr<LevelItem> levelItem_;
};

} // namespace game
