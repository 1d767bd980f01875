#include "app/FramePacer.h"

#include <SDL.h>

#include <algorithm>

namespace app {

FramePacer::FramePacer(bool vsyncAsked, int refreshHz)
    : vsyncAsked_(vsyncAsked), refreshHz_(std::clamp(refreshHz, 24, 500)) {
    if (!vsyncAsked_) {
        decided_ = true; // nothing to measure: the loop paces itself
    }
}

bool FramePacer::presented(Clock::time_point now) {
    const std::optional<Clock::time_point> previous = last_;
    last_ = now;
    if (!previous || (decided_ && !vsync_)) {
        return false;
    }
    intervals_.push_back(std::chrono::duration<double>(now - *previous).count());
    if (static_cast<int>(intervals_.size()) < MEASURED_PRESENTS) {
        return false;
    }
    std::nth_element(intervals_.begin(), intervals_.begin() + intervals_.size() / 2, intervals_.end());
    const double median = intervals_[intervals_.size() / 2];
    intervals_.clear();
    const bool paced = median >= VSYNC_SHARE / refreshHz_;
    if (decided_) {
        // Slow frames at the start look like vsync; presents that come faster later show it is not.
        vsync_ = vsync_ && paced;
        return false;
    }
    vsync_ = paced;
    decided_ = true;
    return true;
}

FramePacer::Clock::duration FramePacer::period() const {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / refreshHz_));
}

std::optional<FramePacer::Clock::time_point> FramePacer::nextFrameStart(Clock::time_point now) {
    if (!decided_ || vsync_ || !last_) {
        return std::nullopt; // measuring: presents as fast as they come, or vsync waits in the present
    }
    // The first frame paced counts from its present.
    due_ = due_.value_or(*last_) + period();
    if (*due_ + period() < now) {
        due_ = now; // far behind (a slow frame, a stall): catching up would only rush the next frames
    }
    return due_;
}

void FramePacer::waitForNextRefresh() {
    const auto now = Clock::now();
    const std::optional<Clock::time_point> due = nextFrameStart(now);
    if (!due || *due <= now) {
        return;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(*due - now).count();
    if (ms > 0) {
        SDL_Delay(static_cast<Uint32>(ms));
    }
}

} // namespace app
