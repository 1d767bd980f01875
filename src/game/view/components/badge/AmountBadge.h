#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "game/ArtClass.h"

#include <cstdint>
#include <memory>

namespace game {

// A plate with an icon at one end and an amount beside it, abbreviated ("12k", "2.50M"): the header's coins,
// grapes, karma and hit points, the score pop-ups' distance and damage. Normally the icon stands at the left
// end; reversed (for a right edge) the plate is mirrored and the icon stands at the right end. The badge
// spans 0 to the plate's width either way. The amount's box is as wide as the plate less the icon and as
// high as the plate.
class AmountBadge : public engine::Sprite {
public:
    // Where the amount's box stands: flush with the plate's end away from the icon, or against the icon.
    enum class LabelPlace { AtPlateEnd, AgainstIcon };
    // What makes one kind of badge its own.
    struct Look {
        const ArtClass& plate;
        // How far the icon stands from its end of the plate.
        double iconMargin;
        // How far the amount's text is lowered in its box.
        double labelY;
        LabelPlace labelPlace;
    };

    AmountBadge(const Look& look, std::shared_ptr<engine::Image> icon, bool reverse);
    ~AmountBadge() override;

    // Shows the amount abbreviated.
    void setValue(std::int32_t value);

    bool reverse() const { return reverse_; }
    const std::shared_ptr<engine::Image>& background() const { return background_; }
    const std::shared_ptr<engine::Image>& icon() const { return icon_; }
    const std::shared_ptr<engine::Label>& label() const { return label_; }

private:
    bool reverse_;
    std::shared_ptr<engine::Image> background_;
    std::shared_ptr<engine::Image> icon_;
    std::shared_ptr<engine::Label> label_;
};

} // namespace game
