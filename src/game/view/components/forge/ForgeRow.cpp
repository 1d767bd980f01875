#include "game/view/components/forge/ForgeRow.h"

#include "art/ArtClasses.h"
#include "game/view/theme/CustomTheme.h"

#include <algorithm>
#include <initializer_list>

namespace game {

ForgeRow::ForgeRow() {
    valueLabel_ = labelStyled(CustomTheme::CUSTOM_LABEL_CENTER);
    valueLabel_->setBoxWidth(LEFT_CELL_WIDTH);
    valueLabel_->setPosition(0, VALUE_LABEL_Y);
    addChild(valueLabel_);

    lockedIcon_ = pictureOf(art::LockedIcon);
    lockedIcon_->setPosition((LEFT_CELL_WIDTH - art::LockedIcon.width) / 2,
                             (ROW_HEIGHT - art::LockedIcon.height) / 2);
    addChild(lockedIcon_);

    addRightColumnBG();

    titleLabel_ = labelStyled(CustomTheme::FORGE_LABEL);
    titleLabel_->setPosition(RIGHT_CELL_X + TITLE_X, TITLE_Y);
    addChild(titleLabel_);

    levelMarkers_ = std::make_shared<engine::Sprite>();
    levelMarkers_->setTouchable(false);
    levelMarkers_->setPosition(RIGHT_CELL_X + MARKERS_X, ROW_HEIGHT / 2 + MARKERS_Y_BELOW_MIDDLE);
    addChild(levelMarkers_);

    addPriceAndButton(art::GoldIcon, art::UpgradeButtonUp, art::UpgradeButtonDown, UPGRADE_ITEM);
}

ForgeRow::~ForgeRow() = default;

void ForgeRow::setValues(const std::string& rowTitel, const std::string& leftColumnText,
                         const std::string& upgradeCostText, std::int32_t levelMarkerValue, bool upgradable,
                         bool locked) {
    rowTitel_ = rowTitel;
    const bool completed = levelMarkerValue >= MAX_LEVEL;
    upgradeButton()->setVisible(upgradable && !locked && !completed);

    lockedIcon_->setVisible(locked);
    const std::initializer_list<engine::DisplayObject*> unlockedParts = {
        valueLabel_.get(), goldIcon().get(), priceLabel().get(), levelMarkers_.get()};
    for (engine::DisplayObject* part : unlockedParts) {
        part->setVisible(!locked);
    }

    if (locked) {
        titleLabel_->setText(LOCKED_TEXT);
        titleLabel_->setPosition(RIGHT_CELL_X + LOCKED_TITLE_X, LOCKED_TITLE_Y);
    } else {
        titleLabel_->setText(rowTitel);
        titleLabel_->setPosition(RIGHT_CELL_X + TITLE_X, TITLE_Y);
    }

    valueLabel_->setText(leftColumnText);
    showPrice(upgradeCostText);

    // A save may hold more levels than the forge sells; the markers stop at the row's end.
    levelMarkers_->removeChildren();
    const std::int32_t markers = std::clamp(levelMarkerValue, std::int32_t{0}, MAX_LEVEL);
    for (std::int32_t k = 0; k < markers; ++k) {
        auto marker = pictureOf(art::LevelMarkerIcon);
        marker->setX(MARKER_STEP * k);
        levelMarkers_->addChild(marker);
    }

    if (completed) {
        if (!upgradeCompleatedIcon_) {
            upgradeCompleatedIcon_ = pictureOf(art::UpgradeCompleated);
            upgradeCompleatedIcon_->setPosition(goldIcon()->x(), goldIcon()->y());
            addChild(upgradeCompleatedIcon_);
        }
        upgradeCompleatedIcon_->setVisible(true);
        goldIcon()->setVisible(false);
        priceLabel()->setVisible(false);
    } else if (upgradeCompleatedIcon_) {
        upgradeCompleatedIcon_->setVisible(false);
    }
}

} // namespace game
