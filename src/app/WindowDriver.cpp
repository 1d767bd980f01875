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
    FrameStep::Result result = step_.step(); // the first frame starts the game at once
    if (pacer_.decided()) {
        logPacing(); // nothing to measure: paced by the timer from the start
    }
    while (result.next != Next::Done) {
        if (result.next == Next::Pace) {
            if (pacer_.presented(FramePacer::Clock::now())) {
                logPacing();
            }
            pacer_.waitForNextRefresh();
        } else if (result.next == Next::Wait) {
            // The event stays queued for the next step, which handles it.
            SDL_WaitEventTimeout(nullptr, result.waitMs);
            pacer_.restart();
        }
        result = step_.step();
    }
}

void WindowDriver::logPacing() {
    game_.log().record(std::string("pacing ") + (pacer_.vsync() ? "vsync " : "timer ") +
                       std::to_string(pacer_.refreshHz()) + " Hz");
}

} // namespace app
