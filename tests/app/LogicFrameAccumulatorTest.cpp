#include "app/LogicFrameAccumulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using app::LogicFrameAccumulator;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// The logic frames run at refreshes that come these times after the start, one after another.
std::vector<int> framesAt(const std::vector<Clock::duration>& refreshes) {
    LogicFrameAccumulator accumulator;
    const Clock::time_point start{1s};
    accumulator.restart(start);
    std::vector<int> frames;
    for (const Clock::duration at : refreshes) {
        accumulator.beginRefresh(start + at);
        int n = 0;
        while (accumulator.takeFrame()) {
            ++n;
        }
        accumulator.endRefresh();
        frames.push_back(n);
    }
    return frames;
}

TEST(LogicFrameAccumulator, RunsTheFramesDueAndCatchesUpOnlyAFew) {
    struct Case {
        const char* what;
        std::vector<Clock::duration> refreshes;
        std::vector<int> frames;
    };
    for (const Case& c : {
             Case{"a 60 Hz display", {17ms, 34ms, 51ms, 68ms}, {1, 1, 1, 1}},
             Case{"a 144 Hz display adds up to 60 frames a second",
                  {7ms, 14ms, 21ms, 28ms, 35ms},
                  {0, 0, 1, 0, 1}},
             Case{"a slow refresh catches up", {55ms}, {3}},
             // A stall runs four frames; all but one frame's worth of the rest is dropped.
             Case{"a stall", {1000ms, 1000ms, 1001ms}, {4, 1, 0}},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(framesAt(c.refreshes), c.frames);
    }
}

TEST(LogicFrameAccumulator, ARestartForgetsTheTimeBefore) {
    LogicFrameAccumulator accumulator;
    const Clock::time_point start{1s};
    accumulator.restart(start);
    accumulator.beginRefresh(start + 10ms);
    EXPECT_FALSE(accumulator.takeFrame());
    accumulator.endRefresh();
    // A pause slept 250 ms: counting from its end, nothing is due 10 ms later.
    accumulator.restart(start + 260ms);
    accumulator.beginRefresh(start + 270ms);
    EXPECT_FALSE(accumulator.takeFrame());
}

} // namespace
