#pragma once

#include "engine/display/DisplayObjectContainer.h"

#include <memory>

namespace engine {
class Stage;
}

namespace app {

// What a paused window shows over the game: the stage dimmed, "Paused" and how to go on, in the game's
// own text styles. The program lays it on top of the stage while paused and takes it off again; it is
// none of the game's pop-ups and leaves their rules alone.
class PauseOverlay {
public:
    static constexpr const char* TITLE = "Paused";
    static constexpr const char* HINT = "Click or press Space to go on";
    static constexpr double DIM_ALPHA = 0.6;

    void show(engine::Stage& stage);
    void hide();
    bool isShown() const { return layer_ && layer_->parent() != nullptr; }

private:
    std::shared_ptr<engine::Sprite> layer_;
};

} // namespace app
