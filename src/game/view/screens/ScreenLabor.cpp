#include "game/view/screens/ScreenLabor.h"

#include "art/ArtClasses.h"
#include "game/ApplicationFacade.h"
#include "game/model/LaborUtil.h"
#include "game/model/SkinUtil.h"
#include "game/view/events/BuyInLaborEvent.h"

#include <numbers>
#include <string>

namespace game {

// The order is binding: the named row getters use fixed indices, so the juice must stay first for
// laborBuyCoinsRow and its tutorial arrow. A new entry also needs ROW_COUNT raised.
const std::array<ScreenLabor::Item, ScreenLabor::ROW_COUNT>& ScreenLabor::items() {
    static const std::array<Item, ROW_COUNT> table = {{
        {"Juice Bottle", "Instantly get 5 coins", &art::Coins5Icon, LaborUtil::COINS_PRIZE,
         LaborUtil::LABOR_GRAPES_ITEM, ApplicationFacade::APPLAY_JUCE_POTION},
        {"Red Potion", "MAX. damage on hit", &art::PotionDamageIcon, LaborUtil::RED_POTION_PRIZE,
         LaborUtil::LABOR_RED_POTION_ITEM, ApplicationFacade::APPLAY_RED_POTION},
        {"Gold Potion", "2x loot drop on hit", &art::PotionLootIcon, LaborUtil::GOLD_POTION_PRIZE,
         LaborUtil::LABOR_GOLD_POTION_ITEM, ApplicationFacade::APPLAY_GOLD_POTION},
        {"Blue Potion", "+35% freezing chance", &art::PotionFreezIcon, LaborUtil::BLUE_POTION_PRIZE,
         LaborUtil::LABOR_BLUE_POTION_ITEM, ApplicationFacade::APPLAY_BLUE_POTION},
        {"Green Potion", "2x poison chance & time", &art::PotionPoisonIcon, LaborUtil::GREEN_POTION_PRIZE,
         LaborUtil::LABOR_GREEN_POTION_ITEM, ApplicationFacade::APPLAY_GREEN_POTION},
    }};
    return table;
}

// Compares the item id, not the displayed title, and hands back a copy of the entry.
std::optional<ScreenLabor::Item> ScreenLabor::itemNamed(std::string_view itemName) {
    for (const Item& item : items()) {
        if (item.itemName == itemName) {
            return item;
        }
    }
    return std::nullopt;
}

// The title stands on the table's right half. The forge button is the left-pointing arrow plate mirrored, so
// it points right, away from Home; its picture is drawn mirror-wise so that the word reads on the screen.
ScreenLabor::ScreenLabor()
    : ShopScreen({.picture = art::LaborTable,
                  .pictureY = TABLE_Y,
                  .titleText = TITLE_TEXT,
                  .titleOnPictureRightHalf = true,
                  .otherShopButtonUp = art::ForgeLeftButtonUp,
                  .otherShopButtonDown = art::ForgeLeftButtonDown,
                  .otherShopViewEvent = GO_TO_FORGE,
                  .otherShopButtonMirrored = true}) {}

std::shared_ptr<LaborRow> ScreenLabor::makeRow(std::size_t index) {
    const Item& item = items()[index];
    auto row = std::make_shared<LaborRow>(std::string(item.title), std::string(item.description), *item.icon,
                                          art::GrapesIcon);
    row->addEventListener(LaborRow::BUY_LABOR_ITEM, [this, index](engine::Event&) {
        BuyInLaborEvent event{std::string(items()[index].itemName)};
        dispatchEvent(event);
    });
    addRow(row, index);
    return row;
}

void ScreenLabor::createOrUpdateLaborRows(std::int32_t /*goldAmount*/, std::int32_t grapesAmount) {
    for (std::size_t i = 0; i < ROW_COUNT; ++i) {
        if (!laborRows_[i]) {
            laborRows_[i] = makeRow(i);
        }
        const std::int32_t price = items()[i].price;
        laborRows_[i]->setValues(std::to_string(price), grapesAmount >= price);
    }
    placeListFooter(ROW_COUNT);
}

void ScreenLabor::createOrUpdateFramesGallery(const std::optional<SkinData>& skinData,
                                              const std::vector<SkinData>& ownSkinList,
                                              std::int32_t grapesAmount) {
    // Rebuilt on every call, because the list depends on both the grapes and the owned skins, and
    // either may have changed.
    std::vector<SkinData> list = SkinUtil::getSkinDataListCollection(grapesAmount, ownSkinList);
    const std::optional<std::string> actualSkinId =
        skinData ? std::optional<std::string>(skinData->heroSkin_Id()) : std::nullopt;
    // Returning here keeps the random choice of an opening skin to the gallery's creation; later
    // updates do not draw a new one.
    if (framesGallery_) {
        framesGallery_->updateContainerContent(actualSkinId, list);
        return;
    }
    const std::optional<std::string> startSkinId = SkinUtil::getNotOwnedSkinId(
        actualSkinId, ownSkinList, ApplicationFacade::getInstance().services().random);
    framesGallery_ = std::make_shared<FramesGalleryComponent>(startSkinId, list);
    // The position needs the gallery's own size, so it is set after construction. The bottom edge
    // lands at 350, overlapping the table's top by 10, and being added later the gallery draws
    // over it.
    framesGallery_->setPosition(screenWidth() / 2 - framesGallery_->width() / 2 - GALLERY_LEFT_OF_MIDDLE,
                                TABLE_Y - framesGallery_->height() + GALLERY_OVER_TABLE);
    addChild(framesGallery_);
}

void ScreenLabor::activeBuyCoinsTutorialArrow() {
    if (!laborBuyCoinsRow()) {
        return; // no row to point at before the first filling
    }
    removeAllArrows();
    showTutorialArrowAboveRow(tutArrowBuyCoins_, *laborBuyCoinsRow());
}

void ScreenLabor::activeGoToForgeTutorialArrow() {
    removeAllArrows();
    const engine::Rectangle button = forgeButton()->getBounds(this);
    showTutorialArrowOnce(tutArrowGoToForge_, button.x + button.width + TUTORIAL_ARROW_GAP,
                          button.y + button.height / 2, std::numbers::pi);
}

void ScreenLabor::removeAllArrows() {
    removeTutorialArrows({tutArrowBuyCoins_, tutArrowGoToForge_});
}

engine::Button* ScreenLabor::devicePagerButton(int direction) const {
    // There is nothing to page through until the gallery has been made. After that a negative
    // direction means left, and zero or more means right.
    if (!framesGallery_) {
        return nullptr;
    }
    return (direction < 0 ? framesGallery_->leftButton() : framesGallery_->rightButton()).get();
}

} // namespace game
