#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/ui/Button.h"
#include "game/ArtClass.h"

#include <functional>
#include <memory>

namespace game {

// Makes the game's picture buttons: an up and a down picture of the texture registry, put on what shows
// them and answered there.
class ButtonFactory {
public:
    // A button of the two pictures at their nominal size. Without a down picture the up picture stays while
    // the button is held.
    static std::shared_ptr<engine::Button> make(const ArtClass& up, const ArtClass* down);
    // The same with both pictures stretched to width × height. The button itself keeps the scale 1, so it
    // can still be mirrored without losing that size.
    static std::shared_ptr<engine::Button> make(const ArtClass& up, const ArtClass* down, double width,
                                                double height);
    // Puts the button at (x, y) on `parent` and calls `onPress` at every press. The press ends at the
    // button: its "triggered" goes no further up the display list.
    static std::shared_ptr<engine::Button> addTo(engine::DisplayObjectContainer& parent,
                                                 std::shared_ptr<engine::Button> button, double x, double y,
                                                 std::function<void()> onPress);
};

} // namespace game
