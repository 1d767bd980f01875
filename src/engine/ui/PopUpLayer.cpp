/*
 * Keeps a list of pop-ups, each paired with its overlay if modal, alongside the layer's children.
 * Adding and removing change both together, and lookups go by object identity.
 */
#include "engine/ui/PopUpLayer.h"

#include "engine/display/Quad.h"

#include <algorithm>
#include <cmath>

namespace engine {

void PopUpLayer::setSize(double width, double height) {
    width_ = width;
    height_ = height;
}

void PopUpLayer::addPopUp(std::shared_ptr<DisplayObject> popUp, bool modal, bool centered) {
    Entry entry{popUp, nullptr};
    if (modal) {
        if (overlayFactory_) {
            entry.overlay = overlayFactory_();
        } else {
            // Takes the layer's size as it is now; a later setSize() does not resize it.
            auto clear = std::make_shared<Quad>(width_, height_, 0x000000);
            clear->setAlpha(0);
            entry.overlay = clear;
        }
        // Added before the pop-up so that it lies beneath it.
        addChild(entry.overlay);
    }
    addChild(popUp);
    if (centered) {
        // Rounded down to whole units: a pop-up 200 wide in a layer 801 wide goes to x 300, not
        // 300.5.
        popUp->setPosition(std::floor((width_ - popUp->width()) / 2),
                           std::floor((height_ - popUp->height()) / 2));
    }
    entries_.push_back(std::move(entry));
}

void PopUpLayer::removePopUp(const DisplayObject* popUp) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.popUp.get() == popUp; });
    if (it == entries_.end()) {
        return;
    }
    // The copy keeps both objects alive until they are removed as children, after their entry has
    // gone.
    const Entry entry = *it;
    entries_.erase(it);
    removeChild(entry.popUp.get());
    if (entry.overlay) {
        removeChild(entry.overlay.get());
    }
}

bool PopUpLayer::isPopUp(const DisplayObject* object) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.popUp.get() == object; });
}

std::shared_ptr<DisplayObject> PopUpLayer::overlayOf(const DisplayObject* popUp) const {
    for (const Entry& e : entries_) {
        if (e.popUp.get() == popUp) {
            return e.overlay;
        }
    }
    return nullptr;
}

} // namespace engine
