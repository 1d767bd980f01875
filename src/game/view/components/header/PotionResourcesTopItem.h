#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/ui/Label.h"

#include <memory>
#include <string>

namespace game {

// The countdown of one running potion: the round plate with the potion's icon in it and the time left on
// the plate's tab along its top edge.
class PotionResourcesTopItem : public engine::Sprite {
public:
    // How far below the plate's vertical centre the icon's centre stands.
    static constexpr double ICON_DROP = 6;
    // The tab along the plate's top edge that holds the time.
    static constexpr double TAB_TOP = 1.5;
    static constexpr double TAB_HEIGHT = 19;

    explicit PotionResourcesTopItem(std::shared_ptr<engine::Image> icon);
    ~PotionResourcesTopItem() override;

    // Shows the time left ("09 : 59").
    void setTimeLeft(std::string text);

    const std::shared_ptr<engine::Image>& background() const { return background_; }
    const std::shared_ptr<engine::Image>& icon() const { return icon_; }
    const std::shared_ptr<engine::Label>& label() const { return label_; }

private:
    std::shared_ptr<engine::Image> background_;
    std::shared_ptr<engine::Image> icon_;
    std::shared_ptr<engine::Label> label_;
};

} // namespace game
