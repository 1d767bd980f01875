#pragma once

#include <chrono>
#include <optional>
#include <vector>

namespace app {

// Paces drawing to the display. A renderer asked for vsync does not always get it (software renderers,
// some drivers and remote displays return at once from present), so the pacer measures the interval
// between the first presents: where it is close to the display's refresh, vsync paces the loop; otherwise
// the loop sleeps to the refresh rate itself.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int MEASURED_PRESENTS = 30;
    // Presents at least this share of a refresh apart count as paced by vsync.
    static constexpr double VSYNC_SHARE = 0.85;

    FramePacer(bool vsyncAsked, int refreshHz);

    // Called right after each present; true once, when the measurement has just decided the pacing. While
    // paced by vsync it goes on measuring, and falls back to the timer for good when presents come faster
    // than the refresh.
    bool presented(Clock::time_point now);
    bool decided() const { return decided_; }
    bool vsync() const { return vsync_; }
    int refreshHz() const { return refreshHz_; }
    // With timer pacing, sleeps until one refresh after the previous present; with vsync, returns.
    void waitForNextRefresh();
    // Forget the last present (after a pause), so that the next one is not measured against it.
    void restart() { last_.reset(); }

private:
    bool vsyncAsked_;
    int refreshHz_;
    bool decided_ = false;
    bool vsync_ = false;
    std::optional<Clock::time_point> last_;
    std::vector<double> intervals_;
};

} // namespace app
