#include "engine/core/TimerScheduler.h"

#include "engine/core/Timer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

// Clears a flag when the callback it guards returns or throws.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
};

} // namespace

TimerScheduler::TimerScheduler(double startMs) : nowMs_(std::isfinite(startMs) ? startMs : 0) {}

TimerScheduler::~TimerScheduler() {
    // Timers that outlive their scheduler simply never fire again.
    for (Timer* timer : timers_) {
        timer->scheduler_ = nullptr;
        timer->running_ = false;
    }
}

void TimerScheduler::add(Timer& timer) {
    timers_.push_back(&timer);
}

void TimerScheduler::remove(Timer& timer) {
    if (firing_ == &timer) {
        firing_ = nullptr;
    }
    // Nothing iterates timers_ while a callback runs, so erasing here is safe at any moment.
    timers_.erase(std::remove(timers_.begin(), timers_.end(), &timer), timers_.end());
}

Timer* TimerScheduler::earliestDue(double limitMs) const {
    Timer* best = nullptr;
    for (Timer* timer : timers_) {
        if (!timer->running_ || timer->dueMs_ > limitMs) {
            continue;
        }
        if (best == nullptr || timer->dueMs_ < best->dueMs_ ||
            (timer->dueMs_ == best->dueMs_ && timer->startOrder_ < best->startOrder_)) {
            best = timer;
        }
    }
    return best;
}

void TimerScheduler::fire(Timer& timer) {
    const double dueMs = timer.dueMs_;
    nowMs_ = dueMs;
    ++timer.count_;
    // The next tick is booked before the callback runs, so the callback may stop, restart, retime or
    // destroy the timer and nothing is left to do for it afterwards.
    timer.waitStartMs_ = dueMs;
    double nextMs = dueMs + timer.delayMs_;
    if (nextMs <= dueMs) {
        nextMs = std::nextafter(dueMs, std::numeric_limits<double>::infinity());
    }
    timer.dueMs_ = nextMs;
    if (!timer.onTick_) {
        return;
    }
    // The callback is moved out while it runs: if it destroys its own timer, the function being
    // executed stays alive until it returns. Moving a std::function does not allocate.
    std::function<void()> callback = std::move(timer.onTick_);
    firing_ = &timer;
    struct Restore {
        TimerScheduler& scheduler;
        std::function<void()>& callback;
        ~Restore() {
            if (scheduler.firing_ != nullptr) {
                scheduler.firing_->onTick_ = std::move(callback);
                scheduler.firing_ = nullptr;
            }
        }
    } restore{*this, callback};
    callback();
}

void TimerScheduler::advanceTo(double ms) {
    if (advancing_ || !std::isfinite(ms) || ms < nowMs_) {
        return;
    }
    FlagGuard guard(advancing_);
    while (Timer* timer = earliestDue(ms)) {
        fire(*timer);
    }
    nowMs_ = ms;
}

} // namespace engine
