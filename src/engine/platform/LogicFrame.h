#pragma once

#include "engine/platform/Services.h"

namespace engine {

// The fixed order of one 1/60 s logic frame, shared by the program's loop and the tests:
// startLogicFrame (count the frame), then the caller delivers input, then finishLogicFrame (due timers,
// enter-frame handlers of objects on the stage, the tween clock).
inline void startLogicFrame(Services& services) {
    services.frames.tick();
}

inline void finishLogicFrame(Services& services) {
    services.timers.advanceTo(services.frames.elapsedMs());
    if (Stage* stage = services.display.stage()) {
        stage->advanceFrame();
    }
    services.tweens.advanceTime(FrameClock::FRAME_SECONDS);
}

} // namespace engine
