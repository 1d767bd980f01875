/*
 * Keeps one timer's delay, due time and count, which the scheduler reads and advances when it
 * fires the timer.
 */
#include "engine/core/Timer.h"

#include "engine/core/TimerScheduler.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

double clampDelay(double ms) {
    // NaN fails the comparison and so becomes the minimum too.
    return ms >= Timer::MIN_DELAY_MS ? ms : Timer::MIN_DELAY_MS;
}

} // namespace

Timer::Timer(TimerScheduler& scheduler, double delayMs, std::function<void()> onTick)
    : scheduler_(&scheduler), onTick_(std::move(onTick)), delayMs_(clampDelay(delayMs)) {
    scheduler.add(*this);
}

Timer::~Timer() {
    if (scheduler_ != nullptr) {
        scheduler_->remove(*this);
    }
}

void Timer::start() {
    if (running_ || scheduler_ == nullptr) {
        return;
    }
    running_ = true;
    waitStartMs_ = scheduler_->now();
    dueMs_ = waitStartMs_ + delayMs_;
    // A restart takes a new number, which puts the timer behind others due at the same time.
    startOrder_ = scheduler_->takeStartOrder();
}

void Timer::stop() {
    running_ = false;
}

void Timer::reset() {
    running_ = false;
    count_ = 0;
}

void Timer::setDelay(double ms) {
    delayMs_ = clampDelay(ms);
    if (running_ && scheduler_ != nullptr) {
        // Wait begun at 100, now 130: a new delay of 20 gives 120, held to 130.
        dueMs_ = std::max(waitStartMs_ + delayMs_, scheduler_->now());
    }
}

} // namespace engine
