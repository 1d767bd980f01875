#pragma once

#include "app/AppOptions.h"
#include "engine/display/Touch.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {
class Log;
class SdlDisplayHost;
class Stage;
} // namespace engine

namespace app {

// Runs the game: the window (or its headless stand-in), the outside world the game is given, and the
// fixed 60 Hz logic loop. Per logic frame: input, due timers, enter-frame handlers, the tween clock; then
// drawing once per display refresh (headless: only for screenshots).
class GameRunner {
public:
    explicit GameRunner(AppOptions options);
    // Returns the exit status: 0 after --frames frames or when the window is closed.
    int run();

    // At most this many logic frames catch up after a slow refresh; the rest of the lag is dropped.
    static constexpr int MAX_CATCH_UP_FRAMES = 4;

private:
    struct PendingTouch {
        enum class Kind { Touch, KeyTap } kind;
        int id;
        engine::TouchPhase phase;
        double x, y; // stage units
    };
    void collectSdlEvents(engine::SdlDisplayHost& display, bool& quit);
    void deliverInput(engine::Stage& stage);

    AppOptions options_;
    std::vector<PendingTouch> pending_;
    bool mouseDown_ = false;
};

} // namespace app
