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

void FramePacer::waitForNextRefresh() {
    if (vsync_ || !last_) {
        return;
    }
    const auto due =
        *last_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / refreshHz_));
    const auto now = Clock::now();
    if (due > now) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
        if (ms > 0) {
            SDL_Delay(static_cast<Uint32>(ms));
        }
    }
}

} // namespace app
