#pragma once

#include "engine/display/DisplayObject.h"

#include <functional>
#include <utility>

namespace game {

// A display object's call once a frame, on its enterFrame event, that can be started and stopped at any
// time, from inside the call too; starting it while it runs, or stopping it while it does not, changes
// nothing. The owner keeps it as a member built with a reference to itself.
class FrameHandler {
public:
    FrameHandler(engine::DisplayObject& owner, std::function<void()> onFrame)
        : owner_(owner), onFrame_(std::move(onFrame)) {}
    FrameHandler(const FrameHandler&) = delete;
    FrameHandler& operator=(const FrameHandler&) = delete;

    void start() {
        if (listener_ == 0) {
            listener_ = owner_.addEventListener(engine::DisplayEvents::ENTER_FRAME,
                                                [this](engine::Event&) { onFrame_(); });
        }
    }
    void stop() {
        if (listener_ != 0) {
            owner_.removeEventListener(engine::DisplayEvents::ENTER_FRAME, listener_);
            listener_ = 0;
        }
    }
    bool isRunning() const { return listener_ != 0; }

private:
    engine::DisplayObject& owner_;
    std::function<void()> onFrame_;
    engine::ListenerId listener_ = 0;
};

} // namespace game
