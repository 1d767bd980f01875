#include "game/view/components/forge/ForgeRow.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"
#include "game/view/ButtonFactory.h"
#include "game/view/theme/CustomTheme.h"

#include <algorithm>
#include <initializer_list>

namespace game {

namespace {

std::shared_ptr<engine::Image> pictureOf(const ArtClass& art) {
    auto image = ControlledImage::fromTexture(TextureManager::getInstance().getTexture(art));
    image->setTouchable(false);
    return image;
}

std::shared_ptr<engine::Label> labelStyled(const char* styleName) {
    auto label = std::make_shared<engine::Label>();
    label->addStyleName(styleName);
    label->setTouchable(false);
    return label;
}

} // namespace

ForgeRow::ForgeRow() {
    leftColumnBG_ = pictureOf(art::LeftColumnRowBG);
    addChild(leftColumnBG_);

    valueLabel_ = labelStyled(CustomTheme::CUSTOM_LABEL_CENTER);
    valueLabel_->setBoxWidth(LEFT_CELL_WIDTH);
    valueLabel_->setPosition(0, VALUE_LABEL_Y);
    addChild(valueLabel_);

    lockedIcon_ = pictureOf(art::LockedIcon);
    lockedIcon_->setPosition((LEFT_CELL_WIDTH - art::LockedIcon.width) / 2,
                             (ROW_HEIGHT - art::LockedIcon.height) / 2);
    addChild(lockedIcon_);

    rightColumnBG_ = pictureOf(art::RightColumnRowBG);
    rightColumnBG_->setX(RIGHT_CELL_X);
    addChild(rightColumnBG_);

    titleLabel_ = labelStyled(CustomTheme::FORGE_LABEL);
    titleLabel_->setPosition(RIGHT_CELL_X + TITLE_X, TITLE_Y);
    addChild(titleLabel_);

    levelMarkers_ = std::make_shared<engine::Sprite>();
    levelMarkers_->setTouchable(false);
    levelMarkers_->setPosition(RIGHT_CELL_X + MARKERS_X, ROW_HEIGHT / 2 + MARKERS_Y_BELOW_MIDDLE);
    addChild(levelMarkers_);

    goldIcon_ = pictureOf(art::GoldIcon);
    goldIcon_->setPosition(RIGHT_CELL_X + RIGHT_CELL_WIDTH - art::GoldIcon.width - COIN_ICON_RIGHT_MARGIN,
                           COIN_ICON_Y);
    addChild(goldIcon_);

    priceLabel_ = labelStyled(CustomTheme::CUSTOM_LABEL_CENTER);
    addChild(priceLabel_);
    placePriceLabel();

    upgradeButton_ = ButtonFactory::addTo(*this,
                                          ButtonFactory::make(art::UpgradeButtonUp, &art::UpgradeButtonDown,
                                                              UPGRADE_BUTTON_SIZE, UPGRADE_BUTTON_SIZE),
                                          UPGRADE_BUTTON_X, 0, [this] { dispatchEventWith(UPGRADE_ITEM); });
}

ForgeRow::~ForgeRow() = default;

void ForgeRow::setValues(const std::string& rowTitel, const std::string& leftColumnText,
                         const std::string& upgradeCostText, std::int32_t levelMarkerValue, bool upgradable,
                         bool locked) {
    rowTitel_ = rowTitel;
    const bool completed = levelMarkerValue >= MAX_LEVEL;
    upgradeButton_->setVisible(upgradable && !locked && !completed);

    lockedIcon_->setVisible(locked);
    const std::initializer_list<engine::DisplayObject*> unlockedParts = {
        valueLabel_.get(), goldIcon_.get(), priceLabel_.get(), levelMarkers_.get()};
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
    priceLabel_->setText(upgradeCostText);
    placePriceLabel();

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
            upgradeCompleatedIcon_->setPosition(goldIcon_->x(), goldIcon_->y());
            addChild(upgradeCompleatedIcon_);
        }
        upgradeCompleatedIcon_->setVisible(true);
        goldIcon_->setVisible(false);
        priceLabel_->setVisible(false);
    } else if (upgradeCompleatedIcon_) {
        upgradeCompleatedIcon_->setVisible(false);
    }

    placePriceLabelOnNextFrame();
}

void ForgeRow::placePriceLabel() {
    priceLabel_->setPosition(goldIcon_->x() - PRICE_GAP - priceLabel_->width(), 0);
}

// A label measures its text only once the theme has styled it on the stage, so the price is placed once
// more on the next frame.
void ForgeRow::placePriceLabelOnNextFrame() {
    if (priceFrameListener_ != 0) {
        return;
    }
    priceFrameListener_ = addEventListener(engine::DisplayEvents::ENTER_FRAME, [this](engine::Event&) {
        removeEventListener(engine::DisplayEvents::ENTER_FRAME, priceFrameListener_);
        priceFrameListener_ = 0;
        placePriceLabel();
    });
}

} // namespace game
