#pragma once

#include "engine/core/Geometry.h"

#include <memory>
#include <optional>

namespace engine {

class Button;
class DisplayObject;
class Stage;

// Which button a mouse pointer rests on: the topmost object under the pointer, or the nearest button holding
// it, when that button could be pressed now. That button shows its hover look; the one before stops showing
// it. Asked again after every frame, so a pop-up opening under a still pointer takes the look away.
class PointerHover {
public:
    // `stagePoint`: where the pointer is on the stage, or none (no pointer over the game, a button held
    // down, paused).
    void update(Stage& stage, std::optional<Point> stagePoint);
    // The button lit now, if any.
    Button* button() const;

private:
    void light(const std::shared_ptr<Button>& button);

    std::weak_ptr<DisplayObject> lit_;
};

} // namespace engine
