#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>

using app::FramePacer;
using namespace std::chrono_literals;

namespace {

using Clock = FramePacer::Clock;

// Presents `count` frames `apart` from each other from `start`; returns the time of the last one.
Clock::time_point presentEvery(FramePacer& pacer, Clock::time_point start, Clock::duration apart, int count) {
    Clock::time_point t = start;
    for (int i = 0; i < count; ++i) {
        pacer.presented(t);
        t += apart;
    }
    return t - apart;
}

TEST(FramePacer, DecidesFromThePresentsAsTheyCome) {
    struct Case {
        const char* what;
        Clock::duration apart;
        bool vsync;
    };
    for (const Case& c :
         {Case{"presents a refresh apart", 16667us, true}, Case{"presents that return at once", 2ms, false},
          Case{"slow frames", 40ms, true}}) {
        SCOPED_TRACE(c.what);
        FramePacer pacer(true, 60);
        const Clock::time_point last =
            presentEvery(pacer, Clock::time_point{}, c.apart, FramePacer::MEASURED_PRESENTS);
        EXPECT_FALSE(pacer.decided());
        // Measuring, the loop does not sleep: a sleep would make every present look paced by vsync.
        EXPECT_FALSE(pacer.nextFrameStart(last));
        EXPECT_TRUE(pacer.presented(last + c.apart));
        EXPECT_TRUE(pacer.decided());
        EXPECT_EQ(pacer.vsync(), c.vsync);
    }
}

TEST(FramePacer, FallsBackToTheTimerWhenPresentsComeFasterLater) {
    FramePacer pacer(true, 60);
    Clock::time_point t = presentEvery(pacer, Clock::time_point{}, 40ms, FramePacer::MEASURED_PRESENTS + 1);
    ASSERT_TRUE(pacer.vsync());
    EXPECT_FALSE(pacer.nextFrameStart(t));
    presentEvery(pacer, t + 3ms, 3ms, FramePacer::MEASURED_PRESENTS);
    EXPECT_FALSE(pacer.vsync());
}

TEST(FramePacer, TimerFramesStartOneRefreshApartWhateverTheyTake) {
    FramePacer pacer(false, 50); // 20 ms a refresh
    ASSERT_TRUE(pacer.decided());
    const Clock::time_point start{1s};
    pacer.presented(start);
    // Each frame takes 12 ms to draw and present after it starts: the starts stay 20 ms apart.
    Clock::time_point due = *pacer.nextFrameStart(start);
    EXPECT_EQ(due, start + 20ms);
    for (int i = 0; i < 5; ++i) {
        pacer.presented(due + 12ms);
        const Clock::time_point next = *pacer.nextFrameStart(due + 12ms);
        EXPECT_EQ(next - due, 20ms);
        due = next;
    }
    // A frame a little late (25 ms) keeps the count: the next one starts sooner.
    pacer.presented(due + 25ms);
    EXPECT_EQ(*pacer.nextFrameStart(due + 25ms), due + 20ms);
    due += 20ms;
    // A stall of more than a refresh starts the count anew, instead of rushing frames to catch up.
    pacer.presented(due + 100ms);
    EXPECT_EQ(*pacer.nextFrameStart(due + 100ms), due + 100ms);
    // After a pause the first frame counts from its own present.
    pacer.restart();
    EXPECT_FALSE(pacer.nextFrameStart(due + 5s));
    pacer.presented(due + 5s);
    EXPECT_EQ(*pacer.nextFrameStart(due + 5s), due + 5s + 20ms);
}

} // namespace
