#pragma once

#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "game/ArtClass.h"
#include "game/model/SkinData.h"
#include "game/view/components/labor/FramesGalleryComponent.h"
#include "game/view/components/labor/LaborRow.h"
#include "game/view/components/tutorial/TutorialArrow.h"
#include "game/view/screens/ShopScreen.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

// The laboratory, where grapes are spent: the skin gallery above the table, the title, the five items
// below it (the coin juice and four potions), the list's footer, the home and forge buttons, and the
// tutorial arrows that lead a new player to the juice and on to the forge.
class ScreenLabor : public ShopScreen {
public:
    static constexpr const char* GO_TO_FORGE = "GoToForge";
    static constexpr const char* TITLE_TEXT = "LABOR";

    struct Item {
        std::string_view title;
        std::string_view description;
        const ArtClass* icon;
        std::int32_t price;
        std::string_view itemName;
        const char* notification;
    };
    static constexpr std::size_t ROW_COUNT = 5;
    // The items from the top of the list down.
    static const std::array<Item, ROW_COUNT>& items();
    // The item with this id, or none for any other text.
    static std::optional<Item> itemNamed(std::string_view itemName);

    static constexpr double TABLE_Y = 340;
    static constexpr double GALLERY_LEFT_OF_MIDDLE = 20;
    static constexpr double GALLERY_OVER_TABLE = 10;

    ScreenLabor();

    // Makes the rows on the first call, then shows every row's price, with its button when the grapes
    // reach it; places the footer under the last row the first time.
    void createOrUpdateLaborRows(std::int32_t goldAmount, std::int32_t grapesAmount);
    // Makes the gallery on the first call, opening on a skin not owned; afterwards refreshes every frame.
    void createOrUpdateFramesGallery(const std::optional<SkinData>& skinData,
                                     const std::vector<SkinData>& ownSkinList, std::int32_t grapesAmount);
    // Each takes both arrows off, then makes its own arrow unless it was made before on this screen: above
    // the juice bottle's button, right of the forge button.
    void activeBuyCoinsTutorialArrow();
    void activeGoToForgeTutorialArrow();
    // Takes both arrows off the screen; they are not made again.
    void removeAllArrows();

    // The rows from the top down; empty slots before the first filling.
    const std::array<std::shared_ptr<LaborRow>, ROW_COUNT>& laborRows() const { return laborRows_; }
    const std::shared_ptr<LaborRow>& laborBuyCoinsRow() const { return laborRows_[0]; }
    const std::shared_ptr<LaborRow>& laborPotionDamageRow() const { return laborRows_[1]; }
    const std::shared_ptr<LaborRow>& laborPotionLootRow() const { return laborRows_[2]; }
    const std::shared_ptr<LaborRow>& laborPotionFreezRow() const { return laborRows_[3]; }
    const std::shared_ptr<LaborRow>& laborPotionPoisonRow() const { return laborRows_[4]; }

    const std::shared_ptr<engine::Image>& tableImage() const { return pictureImage(); }
    engine::Button* devicePagerButton(int direction) const override;

    const std::shared_ptr<engine::Button>& forgeButton() const { return otherShopButton(); }
    const std::shared_ptr<FramesGalleryComponent>& framesGallery() const { return framesGallery_; }
    const std::shared_ptr<TutorialArrow>& tutArrowBuyCoins() const { return tutArrowBuyCoins_; }
    const std::shared_ptr<TutorialArrow>& tutArrowGoToForge() const { return tutArrowGoToForge_; }

private:
    std::shared_ptr<LaborRow> makeRow(std::size_t index);

    std::array<std::shared_ptr<LaborRow>, ROW_COUNT> laborRows_;
    std::shared_ptr<FramesGalleryComponent> framesGallery_;
    std::shared_ptr<TutorialArrow> tutArrowBuyCoins_;
    std::shared_ptr<TutorialArrow> tutArrowGoToForge_;
};

} // namespace game
