#pragma once

#include "game/mediators/popups/PopUpBaseMediator.h"
#include "game/view/popup/RatingQuestPopUp.h"

namespace game {

// The rating quest's controller: the rating button marks the quest as followed for good, saves it, closes
// the pop-up and opens the store page.
class PopUpMediatorRatingQuest : public PopUpBaseMediator {
public:
    static constexpr const char* RATING_BUTTON_ID = "ratingQuestApp";

    PopUpMediatorRatingQuest(const std::string& name, std::shared_ptr<RatingQuestPopUp> view)
        : PopUpBaseMediator(name, std::move(view)) {}
    void onRegister() override;
};

} // namespace game
