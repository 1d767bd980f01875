/*
 * Maps ids to factories and keeps at most one screen as the active child, replacing it on each
 * show.
 */
#include "engine/ui/ScreenNavigator.h"

#include <stdexcept>

namespace engine {

void ScreenNavigator::addScreen(const std::string& id, ScreenFactory factory) {
    factories_[id] = std::move(factory);
}

std::shared_ptr<DisplayObject> ScreenNavigator::showScreen(const std::string& id) {
    auto it = factories_.find(id);
    if (it == factories_.end()) {
        throw std::invalid_argument("ScreenNavigator: no screen \"" + id + "\"");
    }
    // Runs before the factory, so no screen is active while the new one is made, or afterwards if
    // the factory throws.
    clearScreen();
    active_ = it->second();
    activeId_ = id;
    addChild(active_);
    dispatchEventWith(DisplayEvents::CHANGE);
    return active_;
}

void ScreenNavigator::clearScreen() {
    if (active_) {
        const std::shared_ptr<DisplayObject> old = std::move(active_);
        active_.reset();
        activeId_.clear();
        removeChild(old.get());
    }
}

} // namespace engine
