#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/ui/Label.h"
#include "game/view/popup/PopUpPlate.h"

#include <memory>

namespace engine {
class Stage;
}

namespace app {

// What a paused window shows over the game: the stage dimmed and, on an opaque plate of the pop-ups'
// family (so that it never mixes with the tap icon or a pop-up's text beneath), "Paused" and the keys in
// one small line, in the game's own text styles. The program lays it on top of the stage while paused and
// takes it off again; it is none of the game's pop-ups and leaves their rules alone.
class PauseOverlay {
public:
    static constexpr const char* TITLE = "Paused";
    // While paused, a click, Space, Enter, Escape or P goes on and does nothing else; F11 still switches
    // the window to fullscreen and back.
    static constexpr const char* KEYS = "Space/click/Esc: go on, F11: fullscreen";
    static constexpr double DIM_ALPHA = 0.6;
    // Both texts in the game's label style, the title twice its size and the keys smaller.
    static constexpr double TITLE_SCALE = 2;
    static constexpr double KEYS_SCALE = 0.72;
    static constexpr double PLATE_WIDTH = 440;
    static constexpr double PLATE_HEIGHT = 140;
    // The plate's top lies this share of the stage's height down.
    static constexpr double PLATE_TOP_SHARE = 0.38;
    static constexpr double TITLE_Y = 12;
    static constexpr double KEYS_Y = 94;

    void show(engine::Stage& stage);
    void hide();
    bool isShown() const { return layer_ && layer_->parent() != nullptr; }

    // While shown: the plate and its two texts.
    const std::shared_ptr<game::PopUpPlate>& plate() const { return plate_; }
    const std::shared_ptr<engine::Label>& title() const { return title_; }
    const std::shared_ptr<engine::Label>& keys() const { return keys_; }

private:
    std::shared_ptr<engine::Sprite> layer_;
    std::shared_ptr<game::PopUpPlate> plate_;
    std::shared_ptr<engine::Label> title_;
    std::shared_ptr<engine::Label> keys_;
};

} // namespace app
