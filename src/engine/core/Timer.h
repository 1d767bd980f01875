#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class TimerScheduler;

// A repeating timer on the scheduler's clock, in milliseconds. It registers with the scheduler when
// built and unregisters when destroyed, which is safe from inside any timer callback, its own included.
class Timer {
public:
    static constexpr double MIN_DELAY_MS = 1.0;

    Timer(TimerScheduler& scheduler, double delayMs, std::function<void()> onTick);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // If not running: the first tick is due delay() after the scheduler's now(). If running: nothing.
    void start();
    // Keeps the tick count.
    void stop();
    // Stops and clears the tick count.
    void reset();
    bool running() const { return running_; }

    double delay() const { return delayMs_; }
    // Delays below MIN_DELAY_MS count as MIN_DELAY_MS. On a running timer the pending tick moves to
    // the new delay after the time its wait began (never earlier than now()).
    void setDelay(double ms);

    // Ticks fired since construction or the last reset.
    int currentCount() const { return count_; }

private:
    friend class TimerScheduler;

    TimerScheduler* scheduler_;
    std::function<void()> onTick_;
    double delayMs_ = MIN_DELAY_MS;
    double waitStartMs_ = 0;
    double dueMs_ = 0;
    std::uint64_t startOrder_ = 0;
    int count_ = 0;
    bool running_ = false;
};

} // namespace engine
