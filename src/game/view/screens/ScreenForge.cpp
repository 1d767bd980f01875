/*
 * Builds the forge screen in two stages: the fixed parts when it is initialized, and the stat rows
 * when the first state is handed in. Later states refill the same rows, so row objects and their
 * listeners live as long as the screen. Row order comes from one title table: a position in it
 * picks the row, its lock rule and the title sent when its button is pressed. A press changes
 * nothing here; it goes out as an event, and new values show only after createOrUpdateForgeRows is
 * called again.
 */
#include "game/view/screens/ScreenForge.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/SoundManager.h"
#include "game/TextureManager.h"
#include "game/view/components/effects/MagicAppearEffectComponent.h"
#include "game/view/events/UpgradeShurikenEvent.h"
#include "game/view/theme/CustomTheme.h"

#include <numbers>
#include <string>

namespace game {

std::optional<std::size_t> ScreenForge::rowIndexOf(std::string_view titel) {
    for (std::size_t i = 0; i < ROW_COUNT; ++i) {
        if (ROW_TITELS[i] == titel) {
            return i;
        }
    }
    return std::nullopt;
}

// The damage row at 0 gives 1; the last row at 7 gives 8, which is no longer below ROW_COUNT, so
// the answer is none.
std::optional<std::size_t> ScreenForge::rowUnlockedBy(std::string_view titel) {
    const std::optional<std::size_t> index = rowIndexOf(titel);
    if (!index || *index + 1 >= ROW_COUNT) {
        return std::nullopt;
    }
    return *index + 1;
}

// The index must be below ROW_COUNT; it is not checked. Row 0 needs its own rule because index - 1
// would wrap round to a huge unsigned value.
bool ScreenForge::isRowLocked(std::size_t index, const ShurikenData& shurikenData,
                              std::int32_t monsterKilled) {
    if (index == 0) {
        return monsterKilled < 1;
    }
    return shurikenData.levelOf(ROW_TITELS[index - 1]) < 1;
}

void ScreenForge::initialize() {
    createChildrean();
}

double ScreenForge::forgeX() const {
    return screenWidth() / 2 - art::ForgeWithFire.width / 2;
}

double ScreenForge::forgeBottom() const {
    return FORGE_Y + art::ForgeWithFire.height;
}

void ScreenForge::createChildrean() {
    const double w = screenWidth();
    const double h = screenHeight();

    forgeImage_ = ControlledImage::fromArt(art::ForgeWithFire);
    forgeImage_->setPosition(forgeX(), FORGE_Y);
    forgeImage_->setTouchable(false);
    addChild(forgeImage_);

    titleLabel_ = std::make_shared<engine::Label>(TITLE_TEXT);
    titleLabel_->addStyleName(CustomTheme::CUSTOM_LABEL_CENTER);
    titleLabel_->setBoxWidth(art::ForgeWithFire.width);
    titleLabel_->setPosition(forgeX(), forgeBottom() - TITLE_ABOVE_FORGE_BOTTOM);
    titleLabel_->setTouchable(false);
    addChild(titleLabel_);

    // Placed under the last row when the rows are first filled.
    listFooter_ = ControlledImage::fromArt(art::ListBlackRoundFooter);
    // Only x is set: a y still at 0 tells createOrUpdateForgeRows that the footer has not been
    // placed yet.
    listFooter_->setX(w / 2 - art::ForgeWithFire.width / 2);
    listFooter_->setTouchable(false);
    addChild(listFooter_);

    const double buttonY = h - NAV_BUTTON_HEIGHT - NAV_BUTTON_BOTTOM_MARGIN;
    backButton_ = addViewEventButton(art::HomeLeftButtonUp, art::HomeLeftButtonDown, NAV_BUTTON_WIDTH,
                                     NAV_BUTTON_HEIGHT, GO_BACK_TO_MAIN_MENUE);
    backButton_->setPosition(w / 2 - NAV_BUTTON_WIDTH - NAV_BUTTON_GAP, buttonY);
    laborButton_ = addViewEventButton(art::LabButtonUp, art::LabButtonDown, NAV_BUTTON_WIDTH,
                                      NAV_BUTTON_HEIGHT, GO_TO_LABOR);
    laborButton_->setPosition(w / 2 + NAV_BUTTON_GAP, buttonY);
}

std::shared_ptr<ForgeRow> ScreenForge::makeRow(std::size_t index) {
    auto row = std::make_shared<ForgeRow>();
    const double i = static_cast<double>(index);
    // The gap is counted once more than the rows above, so row 0 starts 7 below the forge and row
    // 1 at one row height plus 14.
    row->setPosition(forgeX(), forgeBottom() + i * ForgeRow::ROW_HEIGHT + ROW_GAP * (i + 1));
    // The listener holds a plain pointer to the screen, so a row must not raise this event once
    // the screen is gone.
    row->addEventListener(ForgeRow::UPGRADE_ITEM, [this, index](engine::Event&) { onUpgradeItem(index); });
    addChild(row);
    return row;
}

void ScreenForge::createOrUpdateForgeRows(const ShurikenData& shurikenData, std::int32_t monsterKilled,
                                          std::int32_t goldAmount) {
    for (std::size_t i = 0; i < ROW_COUNT; ++i) {
        if (!forgeRows_[i]) {
            forgeRows_[i] = makeRow(i);
        }
        const std::string_view titel = ROW_TITELS[i];
        const std::int32_t level = shurikenData.levelOf(titel);
        const std::int32_t price = ShurikenUtil::getUpgradePrice(titel, level);
        // Gold equal to the price is enough. Affordability and lock are passed separately, so a
        // row can be affordable and still locked.
        forgeRows_[i]->setValues(std::string(titel), ShurikenUtil::getCurrentUpgradeValue(titel, level),
                                 std::to_string(price), level, goldAmount >= price,
                                 isRowLocked(i, shurikenData, monsterKilled));
    }
    if (listFooter_->y() == 0) {
        const ForgeRow& last = *forgeRows_.back();
        listFooter_->setY(last.y() + ForgeRow::ROW_HEIGHT + ROW_GAP);
    }
}

void ScreenForge::onUpgradeItem(std::size_t index) {
    SoundManager::getInstance().playSoundInChannel(SoundManager::SOUND_ID_HAMMER);
    // The event lives on the stack, so a listener must not keep a reference to it after the
    // dispatch.
    UpgradeShurikenEvent event{std::string(ROW_TITELS[index])};
    dispatchEvent(event);
}

void ScreenForge::addApearEffectToRow(const ForgeRow& row) {
    auto effect =
        std::make_shared<MagicAppearEffectComponent>(art::ForgeWithFire.width, ForgeRow::ROW_HEIGHT);
    effect->setPosition(row.x(), row.y());
    // The glitter lies over the row's button for a second; presses go through it.
    effect->setTouchable(false);
    addChild(effect);
}

// Removing an arrow leaves its slot filled, and a filled slot ends the call early, so each arrow
// is made at most once per screen.
void ScreenForge::activeTutorialArrow(std::shared_ptr<TutorialArrow>& slot, double x, double y,
                                      double rotation) {
    removeAllTutorialArrows();
    if (slot) {
        return;
    }
    slot = std::make_shared<TutorialArrow>();
    slot->setPosition(x, y);
    slot->setRotation(rotation);
    slot->setTouchable(false);
    addChild(slot);
}

void ScreenForge::activeDamageUpgradeTutorialArrow() {
    if (!forgeDamageRow()) {
        return; // no row to point at before the first filling
    }
    const ForgeRow& row = *forgeDamageRow();
    // An unturned arrow points right, so a quarter turn makes this one point down at the row from
    // above.
    activeTutorialArrow(tutArrowDamage_, row.x() + ForgeRow::ROW_WIDTH - TUTORIAL_ARROW_ROW_INSET,
                        row.y() - TUTORIAL_ARROW_GAP, std::numbers::pi / 2);
}

void ScreenForge::activeAccuracyUpgradeTutorialArrow() {
    if (!forgeAccuracyRow()) {
        return;
    }
    const ForgeRow& row = *forgeAccuracyRow();
    activeTutorialArrow(tutArrowAccuracy_, row.x() + ForgeRow::ROW_WIDTH - TUTORIAL_ARROW_ROW_INSET,
                        row.y() + ForgeRow::ROW_HEIGHT + TUTORIAL_ARROW_GAP, -std::numbers::pi / 2);
}

// Reads the laboratory button's position, so createChildrean must have run first; unlike the row
// arrows, there is no check.
void ScreenForge::activeGoToLaborTutorialArrow() {
    activeTutorialArrow(tutArrowGoToLab_, laborButton_->x() + NAV_BUTTON_WIDTH + TUTORIAL_ARROW_GAP,
                        laborButton_->y() + NAV_BUTTON_HEIGHT / 2, std::numbers::pi);
}

void ScreenForge::activeGoBackTutorialArrow() {
    activeTutorialArrow(tutArrowGoBack_, backButton_->x() - TUTORIAL_ARROW_GAP,
                        backButton_->y() + NAV_BUTTON_HEIGHT / 2, 0);
}

// Slots may be empty, since arrows are made on demand.
void ScreenForge::removeAllTutorialArrows() {
    for (const auto& arrow : {tutArrowDamage_, tutArrowAccuracy_, tutArrowGoToLab_}) {
        if (arrow) {
            arrow->removeFromParent();
        }
    }
}

} // namespace game
