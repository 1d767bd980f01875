#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Touch.h"

#include <cstdint>
#include <string>

namespace game {

// Stands in for a screen whose real layout is still to come: a tinted plate over the whole screen with the
// screen's id and a hint, raising `continueEvent` (bubbling) when a touch that began on it ends.
class ScreenIdPlate : public engine::Sprite {
public:
    ScreenIdPlate(double width, double height, const std::string& screenId, std::uint32_t color,
                  std::string continueEvent, const std::string& hint);

    const std::string& continueEvent() const { return continueEvent_; }

private:
    std::string continueEvent_;
};

} // namespace game
