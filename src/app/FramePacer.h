#pragma once

#include <chrono>
#include <optional>
#include <vector>

namespace app {

// Paces drawing to the display. A renderer asked for vsync does not always get it (software renderers,
// some drivers and remote displays return at once from present), so the pacer measures the interval
// between the first presents, drawn as fast as they come: where it is close to the display's refresh, vsync
// paces the loop; otherwise the loop sleeps to the refresh rate itself.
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
    // With timer pacing, when the next frame is to start (called once per frame, after its present): one
    // refresh after the previous frame's start, so that the time a frame takes to draw and present does not
    // lengthen the period; a frame later than a whole refresh starts the count anew from `now`. None while
    // measuring or paced by vsync.
    std::optional<Clock::time_point> nextFrameStart(Clock::time_point now);
    // Sleeps until nextFrameStart (to the millisecond), if there is one.
    void waitForNextRefresh();
    // Forget the last present (after a pause), so that the next one is not measured or paced against it.
    void restart() {
        last_.reset();
        due_.reset();
    }

private:
    Clock::duration period() const;

    bool vsyncAsked_;
    int refreshHz_;
    bool decided_ = false;
    bool vsync_ = false;
    std::optional<Clock::time_point> last_;
    std::optional<Clock::time_point> due_; // the start of the frame being drawn, with timer pacing
    std::vector<double> intervals_;
};

} // namespace app
