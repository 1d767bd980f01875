#pragma once

#include <chrono>

namespace app {

// Which fixed 1/60 s logic frames are due at each display refresh of a run on the real clock: the time
// since the last refresh adds up, each logic frame run takes its 1/60 s off, and at most
// MAX_CATCH_UP_FRAMES run per refresh; after a longer stall the rest of the lag is dropped, all but one
// frame's worth, so the game does not rush to catch up.
class LogicFrameAccumulator {
public:
    static constexpr int MAX_CATCH_UP_FRAMES = 4;

    // Counts from `now` with nothing due: the program's start, the end of a wait while paused.
    void restart(std::chrono::steady_clock::time_point now);
    // A refresh begins: the time since the last one is added.
    void beginRefresh(std::chrono::steady_clock::time_point now);
    // True while a logic frame is due in this refresh; each true counts that frame as run.
    bool takeFrame();
    // The refresh's logic frames have run: a lag the catch-up could not take is dropped.
    void endRefresh();

private:
    std::chrono::steady_clock::time_point last_;
    double lagSeconds_ = 0;
    int framesThisRefresh_ = 0;
};

} // namespace app
