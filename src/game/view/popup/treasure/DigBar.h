#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "game/ArtClass.h"
#include "game/view/popup/treasure/DigedBarItem.h"

#include <memory>
#include <vector>

namespace game {

// The bar under the treasure: first the text "Dig for more!", then, once digging starts, one slot per find
// side by side, each a shovel until its find is dug up.
class DigBar : public engine::Sprite {
public:
    static constexpr const char* DIG_TEXT = "Dig for more!";
    static constexpr double LABEL_Y = 7;
    // The slots keep this much of the bar's width free in all, and are never further apart than MAX_GAP.
    static constexpr double SLOTS_MARGIN = 30;
    static constexpr double MAX_GAP = 15;

    DigBar();
    ~DigBar() override;

    // Takes the text away and lays out `amount` shovel slots, centred in the bar.
    void addDigBarItems(int amount);
    // The slot at `index` shows the find's icon, centred vertically in the bar on the slot's old middle,
    // and glitters; an index without a slot changes nothing.
    void setDiggedItemDataOnIndex(const ArtClass& icon, int index);

    // The whole pixels between neighbouring slots of `slotWidth` when `number` of them share a bar of
    // `barWidth` (0 for a single slot).
    static int slotGap(double barWidth, int number, double slotWidth);

    const std::shared_ptr<engine::Image>& background() const { return background_; }
    const std::shared_ptr<engine::Label>& label() const { return label_; }
    const std::vector<std::shared_ptr<DigedBarItem>>& items() const { return items_; }

private:
    std::shared_ptr<engine::Image> background_;
    std::shared_ptr<engine::Label> label_;
    std::vector<std::shared_ptr<DigedBarItem>> items_;
};

} // namespace game
