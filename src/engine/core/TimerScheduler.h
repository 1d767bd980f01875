#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Timer;

// Drives every Timer from the platform clock. The frame loop calls advanceTo once per logic frame;
// timers fire in due-time order, ties in the order they were started.
class TimerScheduler {
public:
    explicit TimerScheduler(double startMs = 0);
    ~TimerScheduler();
    TimerScheduler(const TimerScheduler&) = delete;
    TimerScheduler& operator=(const TimerScheduler&) = delete;

    // While a timer fires: that timer's due time; otherwise the last time reached by advanceTo.
    double now() const { return nowMs_; }

    // Fires every timer due at or before ms, then sets now() to ms. A time earlier than now() is ignored,
    // and so is a call made from inside a timer callback.
    void advanceTo(double ms);

private:
    friend class Timer;

    void add(Timer& timer);
    void remove(Timer& timer);
    std::uint64_t takeStartOrder() { return nextStartOrder_++; }
    Timer* earliestDue(double limitMs) const;
    void fire(Timer& timer);

    std::vector<Timer*> timers_;
    double nowMs_;
    std::uint64_t nextStartOrder_ = 0;
    bool advancing_ = false;
    // The timer whose callback is running; cleared when that timer is destroyed inside it.
    Timer* firing_ = nullptr;
};

} // namespace engine
