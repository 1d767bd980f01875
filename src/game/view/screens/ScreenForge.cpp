#include "game/view/screens/ScreenForge.h"

#include "art/ArtClasses.h"
#include "game/SoundManager.h"
#include "game/view/components/effects/MagicAppearEffectComponent.h"
#include "game/view/events/UpgradeShurikenEvent.h"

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

ScreenForge::ScreenForge()
    : ShopScreen({.picture = art::ForgeWithFire,
                  .pictureY = FORGE_Y,
                  .titleText = TITLE_TEXT,
                  .titleOnPictureRightHalf = false,
                  .otherShopButtonUp = art::LabButtonUp,
                  .otherShopButtonDown = art::LabButtonDown,
                  .otherShopViewEvent = GO_TO_LABOR,
                  .otherShopButtonMirrored = false}) {}

std::shared_ptr<ForgeRow> ScreenForge::makeRow(std::size_t index) {
    auto row = std::make_shared<ForgeRow>();
    row->addEventListener(ForgeRow::UPGRADE_ITEM, [this, index](engine::Event&) { onUpgradeItem(index); });
    addRow(row, index);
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
        forgeRows_[i]->setValues(std::string(titel), ShurikenUtil::getCurrentUpgradeValue(titel, level),
                                 std::to_string(price), level, goldAmount >= price,
                                 isRowLocked(i, shurikenData, monsterKilled));
    }
    placeListFooter(ROW_COUNT);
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

void ScreenForge::activeTutorialArrow(std::shared_ptr<TutorialArrow>& slot, double x, double y,
                                      double rotation) {
    removeAllTutorialArrows();
    showTutorialArrowOnce(slot, x, y, rotation);
}

void ScreenForge::activeDamageUpgradeTutorialArrow() {
    if (!forgeDamageRow()) {
        return; // no row to point at before the first filling
    }
    removeAllTutorialArrows();
    showTutorialArrowAboveRow(tutArrowDamage_, *forgeDamageRow());
}

void ScreenForge::activeAccuracyUpgradeTutorialArrow() {
    if (!forgeAccuracyRow()) {
        return;
    }
    const ForgeRow& row = *forgeAccuracyRow();
    activeTutorialArrow(tutArrowAccuracy_, row.x() + ForgeRow::ROW_WIDTH - TUTORIAL_ARROW_ROW_INSET,
                        row.y() + ForgeRow::ROW_HEIGHT + TUTORIAL_ARROW_GAP, -std::numbers::pi / 2);
}

void ScreenForge::activeGoToLaborTutorialArrow() {
    const engine::Button& button = *laborButton();
    activeTutorialArrow(tutArrowGoToLab_, button.x() + NAV_BUTTON_WIDTH + TUTORIAL_ARROW_GAP,
                        button.y() + NAV_BUTTON_HEIGHT / 2, std::numbers::pi);
}

void ScreenForge::activeGoBackTutorialArrow() {
    const engine::Button& button = *backButton();
    activeTutorialArrow(tutArrowGoBack_, button.x() - TUTORIAL_ARROW_GAP, button.y() + NAV_BUTTON_HEIGHT / 2,
                        0);
}

void ScreenForge::removeAllTutorialArrows() {
    removeTutorialArrows({tutArrowDamage_, tutArrowAccuracy_, tutArrowGoToLab_});
}

} // namespace game
