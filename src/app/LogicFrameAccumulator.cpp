#include "app/LogicFrameAccumulator.h"

#include "engine/core/FrameClock.h"

#include <algorithm>

namespace app {

void LogicFrameAccumulator::restart(std::chrono::steady_clock::time_point now) {
    last_ = now;
    lagSeconds_ = 0;
    framesThisRefresh_ = 0;
}

void LogicFrameAccumulator::beginRefresh(std::chrono::steady_clock::time_point now) {
    lagSeconds_ += std::chrono::duration<double>(now - last_).count();
    last_ = now;
    framesThisRefresh_ = 0;
}

bool LogicFrameAccumulator::takeFrame() {
    if (lagSeconds_ < engine::FrameClock::FRAME_SECONDS || framesThisRefresh_ >= MAX_CATCH_UP_FRAMES) {
        return false;
    }
    lagSeconds_ -= engine::FrameClock::FRAME_SECONDS;
    ++framesThisRefresh_;
    return true;
}

void LogicFrameAccumulator::endRefresh() {
    if (framesThisRefresh_ == MAX_CATCH_UP_FRAMES) {
        lagSeconds_ = std::min(lagSeconds_, engine::FrameClock::FRAME_SECONDS);
    }
}

} // namespace app
