#pragma once

#include "engine/mvc/Mediator.h"

namespace game {

// Shares the high score through the device's share sheet. Registered at start-up with the device's
// full-screen size, from which the shared picture is scaled; it shares once the service interface exists.
class ShareMediator : public engine::Mediator {
public:
    static constexpr const char* NAME = "ShareMediator";
    ShareMediator(int fullScreenWidth, int fullScreenHeight)
        : engine::Mediator(NAME), fullScreenWidth_(fullScreenWidth), fullScreenHeight_(fullScreenHeight) {}

    int fullScreenWidth() const { return fullScreenWidth_; }
    int fullScreenHeight() const { return fullScreenHeight_; }

private:
    int fullScreenWidth_;
    int fullScreenHeight_;
};

} // namespace game
