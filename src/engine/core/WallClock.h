#pragma once

namespace engine {

// The device clock in milliseconds since the Unix epoch.
class WallClock {
public:
    virtual ~WallClock() = default;
    // The current time in ms since the epoch.
    virtual double nowMs() const = 0;
};

// The system clock.
class SystemWallClock : public WallClock {
public:
    double nowMs() const override;
};

// A clock that moves only when told to: tests and headless runs.
class ManualWallClock : public WallClock {
public:
    explicit ManualWallClock(double startMs = 0) : now_(startMs) {}
    double nowMs() const override { return now_; }
    void setNowMs(double ms) { now_ = ms; }
    void advanceMs(double ms) { now_ += ms; }

private:
    double now_;
};

} // namespace engine
