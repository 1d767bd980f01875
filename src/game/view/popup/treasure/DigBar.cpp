#include "game/view/popup/treasure/DigBar.h"

#include "art/ArtClasses.h"
#include "engine/core/Saturating.h"
#include "game/ControlledImage.h"
#include "game/view/components/effects/MagicAppearEffectComponent.h"
#include "game/view/theme/CustomTheme.h"

#include <algorithm>
#include <cstddef>

namespace game {

DigBar::DigBar() : background_(ControlledImage::fromArt(art::PopUpTitelBg)) {
    addChild(background_);
    label_ = std::make_shared<engine::Label>(DIG_TEXT);
    label_->addStyleName(CustomTheme::CUSTOM_LABEL_CENTER);
    label_->setSize(background_->width(), background_->height());
    label_->setY(LABEL_Y);
    addChild(label_);
}

DigBar::~DigBar() = default;

int DigBar::slotGap(double barWidth, int number, double slotWidth) {
    if (number < 2) {
        return 0;
    }
    // Five slots of 70 in a bar of 400 get (400 - 30 - 350) / 4 = 5. Slots too wide for the bar
    // give a negative gap and overlap. The check above keeps the divisor from being 0.
    const double gap = (barWidth - SLOTS_MARGIN - number * slotWidth) / (number - 1);
    return engine::saturatingCast<int>(std::min(gap, MAX_GAP));
}

void DigBar::addDigBarItems(int amount) {
    label_->removeFromParent();
    for (const auto& item : items_) {
        // The bar holds the slots as children too, so clearing the list alone would leave the old
        // row on display.
        item->removeFromParent();
    }
    items_.clear();
    if (amount <= 0) {
        return;
    }
    items_.reserve(static_cast<std::size_t>(amount));
    for (int i = 0; i < amount; ++i) {
        items_.push_back(std::make_shared<DigedBarItem>());
    }
    // All slots are new and show the same shovel, so the first one's width stands for every slot.
    const double slotWidth = items_.front()->width();
    const int gap = slotGap(background_->width(), amount, slotWidth);
    const double rowWidth = amount * slotWidth + (amount - 1) * gap;
    double x = (background_->width() - rowWidth) / 2;
    for (const auto& item : items_) {
        item->setPosition(x, (background_->height() - item->height()) / 2);
        addChild(item);
        x += slotWidth + gap;
    }
}

void DigBar::setDiggedItemDataOnIndex(const ArtClass& icon, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
        return;
    }
    DigedBarItem& item = *items_[static_cast<std::size_t>(index)];
    // The middle is taken before the icon changes, because the new picture may change the slot's
    // width.
    const double middle = item.x() + item.width() / 2;
    item.setItemIcon(icon);
    item.setPosition(middle - item.width() / 2, (background_->height() - item.height()) / 2);
    auto glitter = std::make_shared<MagicAppearEffectComponent>(item.width(), item.height());
    glitter->setPosition(item.x(), item.y());
    addChild(glitter);
}

} // namespace game
