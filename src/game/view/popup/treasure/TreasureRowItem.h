#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "game/ArtClass.h"

#include <cstdint>
#include <memory>

namespace game {

// One row of the treasure chest: an icon and "x " followed by an amount, in a box of fixed size so that the
// chest can place it before any text has been measured.
class TreasureRowItem : public engine::Sprite {
public:
    static constexpr double ROW_WIDTH = 120;
    static constexpr double ROW_HEIGHT = 30;
    static constexpr double LABEL_GAP = 4;
    static constexpr double LABEL_Y = 1;
    static constexpr const char* AMOUNT_PREFIX = "x ";

    explicit TreasureRowItem(const ArtClass& icon);
    ~TreasureRowItem() override;

    void setValue(std::int32_t amount);

    const std::shared_ptr<engine::Image>& icon() const { return icon_; }
    const std::shared_ptr<engine::Label>& label() const { return label_; }

private:
    std::shared_ptr<engine::Image> icon_;
    std::shared_ptr<engine::Label> label_;
};

} // namespace game
