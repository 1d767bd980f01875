#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/ui/Label.h"

#include <cstdint>
#include <memory>

namespace game {

// A score badge: the badge background, an icon and the amount, abbreviated with "k" and "M". Normally the
// icon stands at the left end and the amount right of it; reversed, the background is mirrored, the icon
// stands at the right end and the amount to its left.
class ScoreItem : public engine::Sprite {
public:
    static constexpr double ICON_PADDING = 4;
    static constexpr double LABEL_Y = 2;

    explicit ScoreItem(std::shared_ptr<engine::Image> icon, bool reverse = false);
    ~ScoreItem() override;

    void setValue(std::int32_t value);

    bool isReverse() const { return reverse_; }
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
