#pragma once

#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ArtClass.h"
#include "game/view/components/shop/ShopRow.h"
#include "game/view/screens/BaseScreen.h"

#include <cstddef>
#include <memory>

namespace game {

// A shop's screen, the forge and the laboratory alike: a picture at the top with the shop's title on it, the
// list of rows below the picture, 7 apart, the list's footer under the last row, and at the bottom the home
// button and, right of it, the button to the other shop. The screen only draws and raises its view events;
// its mediator decides everything.
class ShopScreen : public BaseScreen {
public:
    static constexpr const char* GO_BACK_TO_MAIN_MENUE = "GoBackToMainMenue";

    static constexpr double ROW_GAP = 7;
    static constexpr double TITLE_ABOVE_PICTURE_BOTTOM = 45;
    static constexpr double NAV_BUTTON_WIDTH = 200;
    static constexpr double NAV_BUTTON_HEIGHT = 60;
    static constexpr double NAV_BUTTON_BOTTOM_MARGIN = 45;
    static constexpr double NAV_BUTTON_GAP = 4;
    // How far an arrow's tip stays off what it points at, and how far in from a row's right end it points.
    static constexpr double TUTORIAL_ARROW_GAP = 5;
    static constexpr double TUTORIAL_ARROW_ROW_INSET = 20;

    // What makes one shop's screen its own, around the list.
    struct Look {
        const ArtClass& picture;
        double pictureY;
        const char* titleText;
        // The title spans the picture's width, or only its right half.
        bool titleOnPictureRightHalf;
        const ArtClass& otherShopButtonUp;
        const ArtClass& otherShopButtonDown;
        const char* otherShopViewEvent;
        // The other shop's button shows its art mirrored (in the same place).
        bool otherShopButtonMirrored;
    };

    // Builds the picture, title, footer and the two buttons; initialize() calls it once.
    void createChildrean();

    const std::shared_ptr<engine::Image>& pictureImage() const { return pictureImage_; }
    const std::shared_ptr<engine::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<engine::Image>& listFooter() const { return listFooter_; }
    const std::shared_ptr<engine::Button>& homeButton() const { return homeButton_; }
    const std::shared_ptr<engine::Button>& otherShopButton() const { return otherShopButton_; }
    BackAction backAction() const override { return BackAction::PressBackButton; }
    engine::Button* deviceBackButton() const override { return homeButton_.get(); }

protected:
    explicit ShopScreen(const Look& look);

    // Lays the shop out from the stage size, once.
    void initialize() override;

    double pictureX() const;
    double pictureBottom() const;
    // Puts the row in its place, `index` rows from the top of the list, and adds it.
    void addRow(const std::shared_ptr<ShopRow>& row, std::size_t index);
    // Puts the footer under a list of `rowCount` rows, the first time only.
    void placeListFooter(std::size_t rowCount);
    // Makes the arrow in `slot` above the row's right end, pointing down at its button.
    void showTutorialArrowAboveRow(std::shared_ptr<TutorialArrow>& slot, const ShopRow& row);

private:
    double rowY(std::size_t index) const;

    Look look_;
    std::shared_ptr<engine::Image> pictureImage_;
    std::shared_ptr<engine::Label> titleLabel_;
    std::shared_ptr<engine::Image> listFooter_;
    std::shared_ptr<engine::Button> homeButton_;
    std::shared_ptr<engine::Button> otherShopButton_;
};

} // namespace game
