#pragma once

#include "engine/display/DisplayObjectContainer.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

// Shows one screen at a time. Screens are added by id with a factory; every show makes a new screen object
// and discards the old one at once (no transition of its own), then raises "change".
class ScreenNavigator : public Sprite {
public:
    using ScreenFactory = std::function<std::shared_ptr<DisplayObject>()>;

    void addScreen(const std::string& id, ScreenFactory factory);
    bool hasScreen(const std::string& id) const { return factories_.contains(id); }
    // Swaps in a new object of the screen; throws for an unknown id.
    std::shared_ptr<DisplayObject> showScreen(const std::string& id);
    // Takes the current screen away without showing another.
    void clearScreen();
    const std::string& activeScreenID() const { return activeId_; }
    const std::shared_ptr<DisplayObject>& activeScreen() const { return active_; }

private:
    std::map<std::string, ScreenFactory> factories_;
    std::string activeId_;
    std::shared_ptr<DisplayObject> active_;
};

} // namespace engine
