#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "game/ArtClass.h"

#include <memory>

namespace game {

// One slot of the dig bar: the shovel until its find is dug up, then the find's icon.
class DigedBarItem : public engine::Sprite {
public:
    DigedBarItem();
    ~DigedBarItem() override;

    // Shows the find's icon instead of what was shown so far.
    void setItemIcon(const ArtClass& icon);

    bool isDigged() const { return digged_; }
    const ArtClass* iconClass() const { return iconClass_; }
    const std::shared_ptr<engine::Image>& image() const { return image_; }

private:
    void showIcon(const ArtClass& icon);

    std::shared_ptr<engine::Image> image_;
    const ArtClass* iconClass_ = nullptr;
    bool digged_ = false;
};

} // namespace game
