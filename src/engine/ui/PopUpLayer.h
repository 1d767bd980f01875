#pragma once

#include "engine/display/DisplayObjectContainer.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// The layer above everything else on the stage that holds pop-ups. A modal pop-up lies over its own overlay,
// made by the overlay factory, which covers the stage and takes every touch outside the pop-up.
class PopUpLayer : public Sprite {
public:
    using OverlayFactory = std::function<std::shared_ptr<DisplayObject>()>;

    // Replaces how overlays are made; by default a clear quad of the layer's size.
    void setOverlayFactory(OverlayFactory factory) { overlayFactory_ = std::move(factory); }
    void setSize(double width, double height);

    // Adds the pop-up on top (with its overlay when modal); centred places it in the middle of the layer.
    void addPopUp(std::shared_ptr<DisplayObject> popUp, bool modal = true, bool centered = false);
    // Takes the pop-up and its overlay away; nothing happens for an object that is not a pop-up here.
    void removePopUp(const DisplayObject* popUp);
    bool isPopUp(const DisplayObject* object) const;
    // The overlay laid under the pop-up, or none.
    std::shared_ptr<DisplayObject> overlayOf(const DisplayObject* popUp) const;
    int popUpCount() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        std::shared_ptr<DisplayObject> popUp;
        std::shared_ptr<DisplayObject> overlay;
    };
    OverlayFactory overlayFactory_;
    std::vector<Entry> entries_;
    double width_ = 0;
    double height_ = 0;
};

} // namespace engine
