/*
 * Lays out the shop screen and reports what the player presses. The fixed parts are built once by
 * initialize, while the rows and the gallery are made on their first update call and only
 * refreshed afterwards. One static item table drives the rows' texts, prices and purchase events,
 * and a row's index in it ties these together. Purchases leave as events carrying the item's name;
 * no grapes are deducted here.
 */
#include "game/view/screens/ScreenLabor.h"

#include "art/ArtClasses.h"
#include "game/ApplicationFacade.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"
#include "game/model/LaborUtil.h"
#include "game/model/SkinUtil.h"
#include "game/view/events/BuyInLaborEvent.h"
#include "game/view/theme/CustomTheme.h"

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

void ScreenLabor::initialize() {
    createChildrean();
}

double ScreenLabor::tableX() const {
    return screenWidth() / 2 - art::LaborTable.width / 2;
}

double ScreenLabor::tableBottom() const {
    return TABLE_Y + art::LaborTable.height;
}

void ScreenLabor::createChildrean() {
    const double w = screenWidth();
    const double h = screenHeight();

    tableImage_ = ControlledImage::fromArt(art::LaborTable);
    tableImage_->setPosition(tableX(), TABLE_Y);
    tableImage_->setTouchable(false);
    addChild(tableImage_);

    // On the table's right half.
    titleLabel_ = std::make_shared<engine::Label>(TITLE_TEXT);
    titleLabel_->addStyleName(CustomTheme::CUSTOM_LABEL_CENTER);
    titleLabel_->setBoxWidth(art::LaborTable.width / 2);
    titleLabel_->setPosition(tableX() + art::LaborTable.width / 2, tableBottom() - TITLE_ABOVE_TABLE_BOTTOM);
    titleLabel_->setTouchable(false);
    addChild(titleLabel_);

    // Placed under the last row when the rows are first filled.
    listFooter_ = ControlledImage::fromArt(art::ListBlackRoundFooter);
    // Only x is set. The y left at 0 tells createOrUpdateLaborRows that the footer still has to be
    // placed.
    listFooter_->setX(w / 2 - art::LaborTable.width / 2);
    listFooter_->setTouchable(false);
    addChild(listFooter_);

    const double buttonY = h - NAV_BUTTON_HEIGHT - NAV_BUTTON_BOTTOM_MARGIN;
    homeButton_ = addViewEventButton(art::HomeLeftButtonUp, art::HomeLeftButtonDown, NAV_BUTTON_WIDTH,
                                     NAV_BUTTON_HEIGHT, GO_BACK_TO_MAIN_MENUE);
    // On a screen 640 wide, Home covers 116 to 316. The mirrored forge button is placed at 524 and
    // reaches left to 324, so the two stand 8 apart around the middle.
    homeButton_->setPosition(w / 2 - NAV_BUTTON_WIDTH - NAV_BUTTON_GAP, buttonY);
    forgeButton_ = addViewEventButton(art::ForgeLeftButtonUp, art::ForgeLeftButtonDown, NAV_BUTTON_WIDTH,
                                      NAV_BUTTON_HEIGHT, GO_TO_FORGE);
    // The forge button is the left-pointing arrow plate mirrored, so it points right, away from Home; its
    // picture is drawn mirror-wise so that the word reads on the screen. Mirrored about its left edge, it
    // stands one button width further right to cover the same place.
    forgeButton_->setScaleX(-1);
    forgeButton_->setPosition(w / 2 + NAV_BUTTON_GAP + NAV_BUTTON_WIDTH, buttonY);
}

std::shared_ptr<LaborRow> ScreenLabor::makeRow(std::size_t index) {
    const Item& item = items()[index];
    auto row = std::make_shared<LaborRow>(std::string(item.title), std::string(item.description), *item.icon,
                                          art::GrapesIcon);
    const double i = static_cast<double>(index);
    // There is one gap above each row: the first starts 7 below the table, the third two row
    // heights plus 21 below it.
    row->setPosition(tableX(), tableBottom() + i * LaborRow::ROW_HEIGHT + ROW_GAP * (i + 1));
    // The listener keeps the index and looks the item up when pressed, so it depends on no local
    // of this method. It translates the row's plain event into one that names the item.
    row->addEventListener(LaborRow::BUY_LABOR_ITEM, [this, index](engine::Event&) {
        BuyInLaborEvent event{std::string(items()[index].itemName)};
        dispatchEvent(event);
    });
    addChild(row);
    return row;
}

// The gold amount plays no part here, as prices are compared with grapes alone.
void ScreenLabor::createOrUpdateLaborRows(std::int32_t /*goldAmount*/, std::int32_t grapesAmount) {
    for (std::size_t i = 0; i < ROW_COUNT; ++i) {
        if (!laborRows_[i]) {
            laborRows_[i] = makeRow(i);
        }
        const std::int32_t price = items()[i].price;
        // Having exactly the price is enough: at a price of 10, 10 grapes enable the button and 9
        // do not.
        laborRows_[i]->setValues(std::to_string(price), grapesAmount >= price);
    }
    if (listFooter_->y() == 0) {
        // Five rows have six gaps, counting one above the first and one below the last, so the
        // footer sits five row heights plus 42 under the table.
        listFooter_->setY(tableBottom() + ROW_COUNT * LaborRow::ROW_HEIGHT + ROW_GAP * (ROW_COUNT + 1));
    }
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

void ScreenLabor::activeTutorialArrow(std::shared_ptr<TutorialArrow>& slot, double x, double y,
                                      double rotation) {
    // The old arrows go even when no new one follows. Removal leaves the slots filled, and a
    // filled slot is what stops the same arrow from being made a second time.
    removeAllArrows();
    if (slot) {
        return;
    }
    slot = std::make_shared<TutorialArrow>();
    slot->setPosition(x, y);
    slot->setRotation(rotation);
    slot->setTouchable(false);
    addChild(slot);
}

void ScreenLabor::activeBuyCoinsTutorialArrow() {
    if (!laborBuyCoinsRow()) {
        return; // no row to point at before the first filling
    }
    const LaborRow& row = *laborBuyCoinsRow();
    activeTutorialArrow(tutArrowBuyCoins_, row.x() + LaborRow::ROW_WIDTH - TUTORIAL_ARROW_ROW_INSET,
                        row.y() - TUTORIAL_ARROW_GAP, std::numbers::pi / 2);
}

void ScreenLabor::activeGoToForgeTutorialArrow() {
    // Measured bounds are used because the button is mirrored: its x is the right edge, so adding
    // the width to it would put the arrow one button too far right.
    const engine::Rectangle button = forgeButton_->getBounds(this);
    activeTutorialArrow(tutArrowGoToForge_, button.x + button.width + TUTORIAL_ARROW_GAP,
                        button.y + button.height / 2, std::numbers::pi);
}

void ScreenLabor::removeAllArrows() {
    // The list holds copies of the pointers, which is enough to detach the arrows but leaves the
    // members themselves set.
    for (const auto& arrow : {tutArrowBuyCoins_, tutArrowGoToForge_}) {
        if (arrow) {
            arrow->removeFromParent();
        }
    }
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
