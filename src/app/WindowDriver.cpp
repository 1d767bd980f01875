#include "app/WindowDriver.h"

#include "app/FrameStep.h"
#include "app/GameRunner.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlDisplayHost.h"

#include <SDL.h>

#include <string>

namespace app {

WindowDriver::WindowDriver(FrameStep& step, GameRunner& game)
    : step_(step), game_(game), pacer_(game.display().vsync(), game.display().refreshRate()) {}

void WindowDriver::run() {
    using Next = FrameStep::Result::Next;
    // While the pacing is measured every frame is presented, as fast as they come; then only what changed.
    step_.presentOnlyChanges(pacer_.decided());
    FrameStep::Result result = step_.step(); // the first frame starts the game at once
    if (pacer_.decided()) {
        logPacing(); // nothing to measure: paced by the timer from the start
    }
    while (result.next != Next::Done) {
        if (result.next == Next::Pace) {
            if (pacer_.presented(FramePacer::Clock::now())) {
                logPacing();
                step_.presentOnlyChanges(true);
            }
            pacer_.waitForNextRefresh();
        } else if (result.next == Next::Wait) {
            // The event stays queued for the next step, which handles it.
            SDL_WaitEventTimeout(nullptr, result.waitMs);
            pacer_.restart();
        } else if (result.next == Next::Idle && result.waitMs > 0) {
            // Nothing to show until the next logic frame; an event wakes the loop at once.
            SDL_WaitEventTimeout(nullptr, result.waitMs);
        }
        result = step_.step();
    }
}

void WindowDriver::logPacing() {
    game_.log().record(std::string("pacing ") + (pacer_.vsync() ? "vsync " : "timer ") +
                       std::to_string(pacer_.refreshHz()) + " Hz");
}

} // namespace app
