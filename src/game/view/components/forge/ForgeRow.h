#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/model/ShurikenUtil.h"
#include "game/view/components/shop/ShopRow.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

// One stat of the forge's list. Left cell: the stat's current value, or a padlock while the stat is locked.
// Right cell: the title, one marker per level bought, and the coin price of the next level (a check mark
// once the last level is reached). Right of the cells the upgrade button, shown only while the next level
// can be bought. Only that button takes touches; a press on it raises "UpgradeItem" on the row.
class ForgeRow : public ShopRow {
public:
    static constexpr const char* UPGRADE_ITEM = "UpgradeItem";
    static constexpr const char* LOCKED_TEXT = "Locked";

    static constexpr double VALUE_LABEL_Y = 15;
    static constexpr double TITLE_X = 9;
    static constexpr double TITLE_Y = 2;
    static constexpr double LOCKED_TITLE_X = 90;
    static constexpr double LOCKED_TITLE_Y = 12;
    static constexpr double MARKERS_X = 10;
    static constexpr double MARKERS_Y_BELOW_MIDDLE = 5;
    static constexpr double MARKER_STEP = 17;
    // The last level: its row shows the check mark, and no row shows more markers.
    static constexpr std::int32_t MAX_LEVEL = ShurikenUtil::MAX_UPGRADE_LEVEL;

    ForgeRow();
    ~ForgeRow() override;

    // Shows the row's state: the button only when `upgradable`, not `locked` and below the last level; the
    // padlock and "Locked" instead of value, markers and price while `locked`; `levelMarkerValue` markers
    // (never more than the last level's count); the check mark instead of the price from the last level on.
    void setValues(const std::string& rowTitel, const std::string& leftColumnText,
                   const std::string& upgradeCostText, std::int32_t levelMarkerValue, bool upgradable,
                   bool locked);

    // The title given by the last setValues, shown or not.
    const std::string& rowTitel() const { return rowTitel_; }
    // Markers on the row now.
    int levelMarkerCount() const { return levelMarkers_->numChildren(); }

    const std::shared_ptr<engine::Label>& valueLabel() const { return valueLabel_; }
    const std::shared_ptr<engine::Image>& lockedIcon() const { return lockedIcon_; }
    const std::shared_ptr<engine::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<engine::Sprite>& levelMarkers() const { return levelMarkers_; }
    // The forge's currency is the coin.
    const std::shared_ptr<engine::Image>& goldIcon() const { return currencyIcon(); }
    const std::shared_ptr<engine::Button>& upgradeButton() const { return buyButton(); }
    // None until the row first reaches the last level.
    const std::shared_ptr<engine::Image>& upgradeCompleatedIcon() const { return upgradeCompleatedIcon_; }

private:
    std::string rowTitel_;
    std::shared_ptr<engine::Label> valueLabel_;
    std::shared_ptr<engine::Image> lockedIcon_;
    std::shared_ptr<engine::Label> titleLabel_;
    std::shared_ptr<engine::Sprite> levelMarkers_;
    std::shared_ptr<engine::Image> upgradeCompleatedIcon_;
};

} // namespace game
