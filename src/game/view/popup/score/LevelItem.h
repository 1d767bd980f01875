#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/ui/Label.h"

#include <memory>
#include <string>

namespace game {

// The level badge: its ribbon background and a text centred on it, shown as given.
class LevelItem : public engine::Sprite {
public:
    static constexpr double LABEL_Y = 3;

    LevelItem();
    ~LevelItem() override;

    void setValue(const std::string& text);

    const std::shared_ptr<engine::Image>& background() const { return background_; }
    const std::shared_ptr<engine::Label>& label() const { return label_; }

private:
    std::shared_ptr<engine::Image> background_;
    std::shared_ptr<engine::Label> label_;
};

} // namespace game
