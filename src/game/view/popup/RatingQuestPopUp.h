#pragma once

#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/view/popup/BasePopUp.h"
#include "game/view/popup/PopUpConfig.h"

#include <memory>

namespace game {

// A playful quest asking the player to rate the game in the store: the quest text, five stars as the quest
// object, five hearts as the reward and the rating button, which raises "GoToRatingPage". All of it is
// built on creation; the opener sets the title.
class RatingQuestPopUp : public BasePopUp {
public:
    static constexpr const char* POP_UP_ID = "RatingQuestPopUp";
    static constexpr const char* TITEL = "New Quest";
    static constexpr const char* GO_TO_RATING_PAGE = "GoToRatingPage";
    static constexpr const char* QUEST_TEXT =
        "Deliver goods to the vendor.\n\nQuest giver: Quennet\nQuest object:\n\nDescription:\nPlease "
        "delivere "
        "the stars to the store. Write a short review and come back for your reward.\n\nReward:\nA huge THX "
        "for supporting the game!";

    static constexpr double ELEMENTS_Y_PADDING = 20;
    static constexpr double TEXT_WIDTH = 405;
    static constexpr double STARS_X = 200;
    static constexpr double STARS_Y = 165;
    // The hearts stand this far right of the title bar's left edge.
    static constexpr double HEARTS_X_OFFSET = 70;
    static constexpr double HEARTS_Y = 505;
    static constexpr double BUTTON_WIDTH = 240;
    static constexpr double BUTTON_HEIGHT = 60;
    static constexpr double BUTTON_Y = 580;

    RatingQuestPopUp();
    ~RatingQuestPopUp() override;

    std::vector<engine::Button*> deviceDefaultButtons() const override { return {ratingButton_.get()}; }

    // The configuration that shows this pop-up: id "RatingQuestPopUp", its mediator, nothing after its close.
    static PopUpConfigPtr createConfig(std::shared_ptr<RatingQuestPopUp> popUp);

    const std::shared_ptr<engine::Label>& questLabel() const { return questLabel_; }
    const std::shared_ptr<engine::Image>& starsImage() const { return starsImage_; }
    const std::shared_ptr<engine::Image>& heartsImage() const { return heartsImage_; }
    const std::shared_ptr<engine::Button>& ratingButton() const { return ratingButton_; }

private:
    std::shared_ptr<engine::Label> questLabel_;
    std::shared_ptr<engine::Image> starsImage_;
    std::shared_ptr<engine::Image> heartsImage_;
    std::shared_ptr<engine::Button> ratingButton_;
};

} // namespace game
