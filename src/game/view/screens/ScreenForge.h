#pragma once

#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "game/model/ShurikenData.h"
#include "game/model/ShurikenUtil.h"
#include "game/view/components/forge/ForgeRow.h"
#include "game/view/components/tutorial/TutorialArrow.h"
#include "game/view/screens/ShopScreen.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace game {

// The forge, where coins buy shuriken upgrades: the forge picture with its title, the eight stat rows below
// it, the list's footer, the home and laboratory buttons, and the tutorial arrows that lead a new player to
// the first two upgrades and back to the menu. The stats unlock one after another down the list.
class ScreenForge : public ShopScreen {
public:
    static constexpr const char* GO_TO_LABOR = "GoToLabor";
    static constexpr const char* TITLE_TEXT = "BLACKSMITH";

    static constexpr std::size_t ROW_COUNT = 8;
    // The stats from the top of the list down. Each row stays locked until the one above it has level 1;
    // the first one until the first monster is killed.
    static constexpr std::array<std::string_view, ROW_COUNT> ROW_TITELS = {
        ShurikenUtil::TITEL_DAMAGE,        ShurikenUtil::TITEL_ACCURACY,
        ShurikenUtil::TITEL_CRIT_CHANCE,   ShurikenUtil::TITEL_POISON_CHANCE,
        ShurikenUtil::TITEL_FREEZ,         ShurikenUtil::TITEL_CRIT_DAMAGE,
        ShurikenUtil::TITEL_POISON_DAMAGE, ShurikenUtil::TITEL_FREEZ_DAMAGE_MULTIPLIKATOR};

    static constexpr double FORGE_Y = 102;

    // The list position of the stat with this title, or none for any other text.
    static std::optional<std::size_t> rowIndexOf(std::string_view titel);
    // The row that the stat's first level unlocks; none for the last row and for any other text.
    static std::optional<std::size_t> rowUnlockedBy(std::string_view titel);
    // Whether the row at this list position is locked in this state.
    static bool isRowLocked(std::size_t index, const ShurikenData& shurikenData, std::int32_t monsterKilled);

    ScreenForge();

    // Makes the rows on the first call, then shows every row's value, price, level, button and lock for
    // this state; places the footer under the last row the first time.
    void createOrUpdateForgeRows(const ShurikenData& shurikenData, std::int32_t monsterKilled,
                                 std::int32_t goldAmount);
    // Puts the glitter over the row, on top of everything; it goes by itself.
    void addApearEffectToRow(const ForgeRow& row);
    // Each takes the first three arrows off, then makes its own arrow unless it was made before on this
    // screen: above the Base Damage button, below the Accuracy button, right of the laboratory button, left
    // of the home button.
    void activeDamageUpgradeTutorialArrow();
    void activeAccuracyUpgradeTutorialArrow();
    void activeGoToLaborTutorialArrow();
    void activeGoBackTutorialArrow();
    // Takes the damage, accuracy and laboratory arrows off the screen; the go-back arrow stays.
    void removeAllTutorialArrows();

    // The rows from the top down; empty slots before the first filling.
    const std::array<std::shared_ptr<ForgeRow>, ROW_COUNT>& forgeRows() const { return forgeRows_; }
    const std::shared_ptr<ForgeRow>& forgeDamageRow() const { return forgeRows_[0]; }
    const std::shared_ptr<ForgeRow>& forgeAccuracyRow() const { return forgeRows_[1]; }
    const std::shared_ptr<ForgeRow>& forgeCritChanceRow() const { return forgeRows_[2]; }
    const std::shared_ptr<ForgeRow>& forgePoisonChanceRow() const { return forgeRows_[3]; }
    const std::shared_ptr<ForgeRow>& forgeFreezRow() const { return forgeRows_[4]; }
    const std::shared_ptr<ForgeRow>& forgeCritDamageRow() const { return forgeRows_[5]; }
    const std::shared_ptr<ForgeRow>& forgePoisonDamageRow() const { return forgeRows_[6]; }
    const std::shared_ptr<ForgeRow>& forgeFreezDamageRow() const { return forgeRows_[7]; }

    const std::shared_ptr<engine::Image>& forgeImage() const { return pictureImage(); }
    const std::shared_ptr<engine::Button>& backButton() const { return homeButton(); }
    const std::shared_ptr<engine::Button>& laborButton() const { return otherShopButton(); }
    const std::shared_ptr<TutorialArrow>& tutArrowDamage() const { return tutArrowDamage_; }
    const std::shared_ptr<TutorialArrow>& tutArrowAccuracy() const { return tutArrowAccuracy_; }
    const std::shared_ptr<TutorialArrow>& tutArrowGoToLab() const { return tutArrowGoToLab_; }
    const std::shared_ptr<TutorialArrow>& tutArrowGoBack() const { return tutArrowGoBack_; }

private:
    std::shared_ptr<ForgeRow> makeRow(std::size_t index);
    void onUpgradeItem(std::size_t index);
    // Takes the first three arrows off, then makes the arrow in `slot` with its tip at (x, y) and the given
    // turn, unless it exists already.
    void activeTutorialArrow(std::shared_ptr<TutorialArrow>& slot, double x, double y, double rotation);

    std::array<std::shared_ptr<ForgeRow>, ROW_COUNT> forgeRows_;
    std::shared_ptr<TutorialArrow> tutArrowDamage_;
    std::shared_ptr<TutorialArrow> tutArrowAccuracy_;
    std::shared_ptr<TutorialArrow> tutArrowGoToLab_;
    std::shared_ptr<TutorialArrow> tutArrowGoBack_;
};

} // namespace game
