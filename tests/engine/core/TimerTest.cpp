/*
 * Drives timers by moving a scheduler's clock forward by hand, so no test waits for real time. A
 * timer registers with its scheduler on start, and advanceTo runs the callbacks that fall due on
 * the way to the target, with now() showing the due time of the tick being run. The tests cover
 * the time grid, ties, and callbacks that stop, restart, retime, destroy or throw while the
 * scheduler is in the middle of an advance.
 */
#include "engine/core/Timer.h"
#include "engine/core/TimerScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Timer;
using engine::TimerScheduler;

// About 16.67 ms, so one frame holds sixteen whole ticks of a 1 ms timer and leaves a remainder
// that the next frame must carry on from.
constexpr double FRAME_MS = 1000.0 / 60.0;

// A scheduler plus a log of the clock at every tick, the way the frame loop drives it.
class TimerTest : public ::testing::Test {
protected:
    // Timers built on this scheduler are locals of the test bodies and are destroyed before it.
    TimerScheduler scheduler;
    std::vector<double> fireTimes;

    // Captures the fixture by pointer, and reads the clock when the tick runs, so the log shows
    // due times and not the target of the advance.
    std::function<void()> logTick() {
        return [this] { fireTimes.push_back(scheduler.now()); };
    }
    // Both ends are included. Each time is computed from the frame number instead of by adding up
    // frame lengths, so no error builds up: frame 60 is exactly 1000 ms, and the tick due at 1000
    // is not missed.
    void runFrames(int first, int last) {
        for (int frame = first; frame <= last; ++frame) {
            scheduler.advanceTo(frame * 1000.0 / 60.0);
        }
    }
};

TEST_F(TimerTest, OneMillisecondTimerFiresSixteenTimesInAFrameAtItsDueTimes) {
    Timer timer(scheduler, 1, logTick());
    timer.start();
    scheduler.advanceTo(FRAME_MS);

    EXPECT_EQ(timer.currentCount(), 16);
    ASSERT_EQ(fireTimes.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_DOUBLE_EQ(fireTimes[i], i + 1.0);
    }
    EXPECT_DOUBLE_EQ(scheduler.now(), FRAME_MS);

    // Going back in time is ignored, and the due times keep their own grid across frames.
    scheduler.advanceTo(5);
    EXPECT_DOUBLE_EQ(scheduler.now(), FRAME_MS);
    // Frame 1 was covered by the first advance, so the run continues with frame 2.
    runFrames(2, 60);
    EXPECT_EQ(timer.currentCount(), 1000);
    EXPECT_DOUBLE_EQ(fireTimes.back(), 1000.0);
}

TEST_F(TimerTest, StopAndStartInsideTheCallbackCountsFromTheFireTime) {
    // The texture loader's pattern: one picture per tick, the timer stopped and restarted around it.
    scheduler.advanceTo(0.5);
    // The callback needs the timer it belongs to, which does not exist yet when the lambda is
    // written. The pointer is filled in before start, so it is set by the time a tick can run.
    Timer* self = nullptr;
    Timer timer(scheduler, 1, [&] {
        fireTimes.push_back(scheduler.now());
        self->stop();
        self->start();
    });
    self = &timer;
    timer.start();
    scheduler.advanceTo(0.5 + FRAME_MS);

    ASSERT_EQ(fireTimes.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        // Started at 0.5, the ticks come at 1.5, 2.5 and so on to 16.5. Counting the restart from
        // the end of the advance instead would leave just one tick in this frame.
        EXPECT_DOUBLE_EQ(fireTimes[i], i + 1.5);
    }
}

TEST_F(TimerTest, StopInsideTheCallbackHoldsUntilStartedAgain) {
    Timer* self = nullptr;
    Timer timer(scheduler, 1, [&] {
        fireTimes.push_back(scheduler.now());
        self->stop();
    });
    self = &timer;
    timer.start();
    scheduler.advanceTo(FRAME_MS);
    EXPECT_EQ(fireTimes, std::vector<double>{1.0});
    EXPECT_FALSE(timer.running());

    timer.start();
    scheduler.advanceTo(2 * FRAME_MS);
    // The second wait begins at the restart, FRAME_MS, and not on the old grid of whole
    // milliseconds.
    EXPECT_EQ(fireTimes, (std::vector<double>{1.0, FRAME_MS + 1}));
}

TEST_F(TimerTest, LongTimerRepeatsOnItsOwnGridNotOnTheFrames) {
    scheduler.advanceTo(250);
    Timer timer(scheduler, 1000, logTick());
    timer.start();

    scheduler.advanceTo(1249.9);
    EXPECT_EQ(timer.currentCount(), 0);
    // Overshoots the due time by 10 ms on purpose: the tick is logged at 1250 and the following
    // one stays at 2250 instead of slipping to 2260.
    scheduler.advanceTo(1260);
    EXPECT_EQ(fireTimes, std::vector<double>{1250.0});
    scheduler.advanceTo(2250);
    EXPECT_EQ(fireTimes, (std::vector<double>{1250.0, 2250.0}));

    // Starting a running timer again does not move its next tick.
    scheduler.advanceTo(2900);
    // A true restart here would move the tick due at 3250 to 3900, and the count below would stay
    // at 2.
    timer.start();
    scheduler.advanceTo(3250);
    EXPECT_EQ(timer.currentCount(), 3);
}

TEST_F(TimerTest, StopKeepsTheCountAndResetClearsIt) {
    Timer timer(scheduler, 1000, logTick());
    timer.start();
    scheduler.advanceTo(2500);
    timer.stop();
    // Stopping at 2500 gives up the half interval already waited. The restart at 5000 waits a full
    // 1000 ms, so the third tick comes at 6000 and not at 5500.
    scheduler.advanceTo(5000);
    EXPECT_EQ(timer.currentCount(), 2);
    EXPECT_FALSE(timer.running());

    timer.start();
    scheduler.advanceTo(5999);
    EXPECT_EQ(timer.currentCount(), 2);
    scheduler.advanceTo(6000);
    EXPECT_EQ(timer.currentCount(), 3);

    timer.reset();
    EXPECT_EQ(timer.currentCount(), 0);
    EXPECT_FALSE(timer.running());
    scheduler.advanceTo(9000);
    EXPECT_EQ(timer.currentCount(), 0);
}

TEST_F(TimerTest, DueTimeOrderWithTiesInStartOrder) {
    std::string order;
    Timer first(scheduler, 10, [&] { order += 'A'; });
    Timer second(scheduler, 10, [&] { order += 'B'; });
    Timer early(scheduler, 3, [&] { order += 'c'; });
    // Started in the opposite order from construction: the start order decides ties.
    second.start();
    first.start();
    early.start();
    scheduler.advanceTo(20);
    // Ticks of the short timer at 3, 6 and 9, both long ones at 10, the short one again at 12, 15
    // and 18, then both at 20. The tie at 20 is still won by the timer started first.
    EXPECT_EQ(order, "cccBAcccBA");
}

TEST_F(TimerTest, DelaysBelowOneMillisecondCountAsOne) {
    for (double delay : {0.0, -5.0, 0.25, std::numeric_limits<double>::quiet_NaN()}) {
        TimerScheduler clock;
        Timer timer(clock, delay, [] {});
        EXPECT_DOUBLE_EQ(timer.delay(), 1.0) << delay;
        timer.start();
        clock.advanceTo(FRAME_MS);
        EXPECT_EQ(timer.currentCount(), 16) << delay;
    }
}

TEST_F(TimerTest, SetDelayOnARunningTimerRetimesThePendingTick) {
    Timer timer(scheduler, 1000, logTick());
    timer.start();
    scheduler.advanceTo(300);
    // The new delay is measured from the start of the current wait, at 0, so the tick moves to 500
    // and not to 800.
    timer.setDelay(500);
    scheduler.advanceTo(1200);
    EXPECT_EQ(fireTimes, (std::vector<double>{500.0, 1000.0}));

    // Shortened below the time already waited: it fires at the next advance, never in the past.
    timer.setDelay(100);
    scheduler.advanceTo(1250);
    // The last tick was at 1000, so the new due time of 1100 has already passed. One tick is
    // delivered at 1200, with no second one to make up for the lateness.
    EXPECT_EQ(fireTimes, (std::vector<double>{500.0, 1000.0, 1200.0}));
}

TEST_F(TimerTest, TimerStartedInsideACallbackCountsFromTheFireTime) {
    Timer later(scheduler, 3, logTick());
    Timer trigger(scheduler, 5, [&] { later.start(); });
    trigger.start();
    scheduler.advanceTo(10);
    // Started at 5, the timer is due at 8. The trigger fires again at 10, but starting a running
    // timer changes nothing.
    EXPECT_EQ(fireTimes, std::vector<double>{8.0});
}

// The scheduler has to keep the callback alive while it runs, even though the timer that owns it
// is destroyed halfway through. Other timers go on as before, here at 3 and 6.
TEST_F(TimerTest, TimerDestroyingItselfInsideItsCallback) {
    std::string order;
    std::unique_ptr<Timer> doomed;
    doomed = std::make_unique<Timer>(scheduler, 2, [&] {
        order += 'D';
        doomed.reset();
        // Still reads its captures after its timer is gone.
        order += 'd';
    });
    Timer survivor(scheduler, 3, [&] { order += 'S'; });
    doomed->start();
    survivor.start();
    scheduler.advanceTo(7);
    EXPECT_EQ(order, "DdSS");
    EXPECT_EQ(doomed, nullptr);
}

TEST_F(TimerTest, TimerDestroyedByAnotherCallbackBeforeItsTurn) {
    std::string order;
    auto victim = std::make_unique<Timer>(scheduler, 4, [&] { order += 'V'; });
    Timer killer(scheduler, 4, [&] {
        order += 'K';
        victim.reset();
    });
    killer.start();
    victim->start(); // due at the same time, but started later
    scheduler.advanceTo(10);
    // The victim's tick at 4 is dropped although it was already due. The second K is the killer's
    // own tick at 8, where resetting the empty pointer does nothing.
    EXPECT_EQ(order, "KK");
}

TEST_F(TimerTest, ThrowingCallbackLeavesTheSchedulerUsable) {
    int calls = 0;
    Timer timer(scheduler, 1, [&] {
        if (++calls == 1) {
            throw std::runtime_error("picture failed");
        }
    });
    timer.start();
    EXPECT_THROW(scheduler.advanceTo(3), std::runtime_error);
    // The exception left the advance after the tick at 1. The same target is asked for again, and
    // the ticks at 2 and 3 still follow, which makes three calls.
    scheduler.advanceTo(3);
    EXPECT_EQ(calls, 3);
    EXPECT_DOUBLE_EQ(scheduler.now(), 3.0);
}

// The timer must notice that its scheduler is gone instead of using a dangling reference: running
// turns false, and a later start has no effect. Its destructor also runs after the scheduler's.
TEST_F(TimerTest, TimerOutlivingItsSchedulerIsInert) {
    auto clock = std::make_unique<TimerScheduler>();
    Timer timer(*clock, 1, [] {});
    timer.start();
    clock.reset();
    EXPECT_FALSE(timer.running());
    timer.start();
    EXPECT_FALSE(timer.running());
}

} // namespace
