/*
 * Checks the easing curves, a single tween and the clock that advances many tweens, with time
 * steps fed in by hand so that results do not depend on real time. A tween reaches its property
 * through a getter and a setter, and watches a separate target whose end stops it. The fixtures
 * count reads, writes and steps, which shows when a tween touched its property and not just where
 * the value ended up.
 */
#include "engine/animation/Tween.h"
#include "engine/animation/Transitions.h"
#include "engine/animation/TweenClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// ---- Transitions ----

struct EaseCase {
    const char* name;
    // Expected ease at t = 0.5. For easeIn it is 0.5 cubed, 0.125; easeOut mirrors that as 1 -
    // 0.125 = 0.875; easeOutBack is already past 1 here.
    double atHalf;
};

TEST(TransitionsTest, EndPointsAndMidpointsByName) {
    const std::vector<EaseCase> cases{
        {"linear", 0.5}, {"easeIn", 0.125}, {"easeOut", 0.875}, {"easeOutBack", 1.0876975}};
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Transitions::Ease ease = Transitions::byName(c.name);
        EXPECT_NEAR(ease(0.0), 0.0, 1e-12);
        EXPECT_NEAR(ease(1.0), 1.0, 1e-12);
        EXPECT_NEAR(ease(0.5), c.atHalf, 1e-6);
    }
}

TEST(TransitionsTest, EaseOutBackOvershootsByAboutTenPercent) {
    double peak = 0.0;
    // Samples only between the ends, where the ease is 0 and 1, so a peak above 1 can come only
    // from the overshoot.
    for (int i = 1; i < 1000; ++i) {
        peak = std::max(peak, Transitions::easeOutBack(i / 1000.0));
    }
    EXPECT_GT(peak, 1.08);
    EXPECT_LT(peak, 1.12);
}

TEST(TransitionsTest, UnknownNameThrowsWithTheName) {
    try {
        Transitions::byName("bounce");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("bounce"), std::string::npos);
    }
}

// ---- Tween ----

class TweenTest : public ::testing::Test {
protected:
    // The lambdas capture the fixture, so the tween must not be advanced after the test is gone.
    // The comma expressions count the access first and then yield or store the value.
    std::shared_ptr<Tween> makeTween(double duration, double end,
                                     Transitions::Ease ease = Transitions::linear) {
        auto tween = std::make_shared<Tween>(target, duration, ease);
        tween->animate([this] { return ++reads, value; }, [this](double v) { ++writes, value = v; }, end);
        return tween;
    }

    // Serves only as a lifetime token: its number is never read. The fixture holds the owning
    // reference, so resetting it makes the target expire for the tweens made on it.
    std::shared_ptr<int> target = std::make_shared<int>(0);
    double value = 0.0;
    int reads = 0;
    int writes = 0;
};

TEST_F(TweenTest, MovesEveryPropertyWithTheEaseAndLandsExactlyOnTheEnd) {
    value = 10.0;
    double y = 0.3;
    Tween tween(target, 2.0, Transitions::easeIn);
    tween.animate([&] { return value; }, [&](double v) { value = v; }, 20.0)
        .animate([&] { return y; }, [&](double v) { y = v; }, 0.7);

    tween.advanceTime(1.0);
    // Half the duration gives easeIn 0.125, so value is 10 + (20 - 10) * 0.125 = 11.25.
    EXPECT_DOUBLE_EQ(value, 11.25);
    EXPECT_DOUBLE_EQ(y, 0.3 + 0.4 * 0.125);
    EXPECT_DOUBLE_EQ(tween.progress(), 0.5);
    EXPECT_FALSE(tween.isComplete());

    tween.advanceTime(5.0);
    // Compared exactly, unlike the midpoints: start plus distance could miss the end by a rounding
    // error, so the final write has to deliver the end value itself.
    EXPECT_EQ(value, 20.0);
    EXPECT_EQ(y, 0.7);
    EXPECT_TRUE(tween.isComplete());
    EXPECT_DOUBLE_EQ(tween.progress(), 1.0);
    EXPECT_DOUBLE_EQ(tween.totalTime(), 2.0);
}

TEST_F(TweenTest, DelayWaitsAndStartValueIsReadWhenTheTweenStarts) {
    auto tween = makeTween(1.0, 10.0);
    tween->setDelay(0.5);
    value = 4.0;
    tween->advanceTime(0.25);
    tween->advanceTime(0.25); // exactly at the delay: still waiting
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(writes, 0);
    EXPECT_DOUBLE_EQ(tween->progress(), 0.0);

    value = 6.0;
    tween->advanceTime(0.25);
    // The start is the 6.0 set during the wait, not the earlier 4.0. A quarter of the way from 6
    // to 10 is 7, and the next step reaches 8 without reading the property again.
    EXPECT_EQ(reads, 1);
    EXPECT_DOUBLE_EQ(value, 7.0);
    tween->advanceTime(0.25);
    EXPECT_EQ(reads, 1);
    EXPECT_DOUBLE_EQ(value, 8.0);
    // The current time includes the delay: 1.0 s have passed, of which only 0.5 s moved the value.
    EXPECT_DOUBLE_EQ(tween->currentTime(), 1.0);
}

TEST_F(TweenTest, OnCompleteRunsOnceAfterTheFinalValue) {
    // easeOutBack passes above 3.0 before it settles, so a callback that ran ahead of the final
    // write could see another value.
    auto tween = makeTween(1.0, 3.0, Transitions::easeOutBack);
    int calls = 0;
    double valueSeen = 0.0;
    tween->setOnComplete([&] { ++calls, valueSeen = value; });
    // Ten frames of 0.1 s sum to a hair under 1 s; the tween must still end on the tenth.
    for (int i = 0; i < 10; ++i) {
        tween->advanceTime(0.1);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(valueSeen, 3.0);
    const int writesAtEnd = writes;
    tween->advanceTime(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(writes, writesAtEnd);
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEndOnTheFirstStep) {
    auto tween = makeTween(0.0, 5.0);
    tween->advanceTime(0.0);
    // A step of zero does not get past the delay, which is also zero here, so even a tween without
    // duration waits for the first real step.
    EXPECT_EQ(writes, 0);
    tween->advanceTime(0.016);
    EXPECT_EQ(value, 5.0);
    EXPECT_TRUE(tween->isComplete());
}

TEST_F(TweenTest, ExpiredTargetStopsTheTweenWithoutTouchingTheProperty) {
    auto tween = makeTween(1.0, 10.0);
    bool completed = false;
    tween->setOnComplete([&] { completed = true; });
    // Taken before the reset because target() still returns this address afterwards. It serves as
    // an identity to compare and must not be dereferenced once the target is gone.
    const void* address = target.get();
    tween->advanceTime(0.5);
    const int writesBefore = writes;

    target.reset();
    tween->advanceTime(1.0);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(tween->targetExpired());
    // An expired tween counts as complete, which lets its owner drop it, yet onComplete does not
    // run.
    EXPECT_TRUE(tween->isComplete());
    EXPECT_EQ(tween->target(), address);
}

// ---- TweenClock ----

class TweenClockTest : public TweenTest {
protected:
    // A tween on its own counter so that tests can see which tweens were advanced.
    std::shared_ptr<Tween> counted(double duration, int& steps) {
        // The setter holds the counter by reference, so the tween must not be advanced once that
        // variable is out of scope.
        auto tween = std::make_shared<Tween>(target, duration);
        tween->animate([] { return 0.0; }, [&steps](double) { ++steps; }, 1.0);
        return tween;
    }

    TweenClock clock;
};

TEST_F(TweenClockTest, AdvancesEachTweenOnceAndDropsItWhenComplete) {
    auto tween = makeTween(1.0, 10.0);
    clock.add(tween);
    clock.add(tween);
    clock.add(nullptr);
    EXPECT_EQ(clock.size(), 1u);

    clock.advanceTime(0.5);
    // The second add has no effect: a tween advanced twice in this tick would already stand at 10.
    EXPECT_DOUBLE_EQ(value, 5.0);
    EXPECT_TRUE(clock.contains(tween));
    clock.advanceTime(0.5);
    EXPECT_EQ(value, 10.0);
    EXPECT_FALSE(clock.contains(tween));
    EXPECT_EQ(clock.size(), 0u);
    EXPECT_DOUBLE_EQ(clock.elapsedTime(), 1.0);
}

TEST_F(TweenClockTest, ExpiredTargetIsDroppedSilently) {
    auto tween = makeTween(1.0, 10.0);
    clock.add(tween);
    target.reset();
    clock.advanceTime(0.5);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(clock.size(), 0u);
}

TEST_F(TweenClockTest, RemovedDuringTheTickIsNotAdvancedAgain) {
    int laterSteps = 0;
    auto first = makeTween(0.5, 1.0);
    auto later = counted(1.0, laterSteps);
    // The clock holds the only reference to the first tween once it removes itself.
    first->setOnComplete([&, self = std::weak_ptr<Tween>(first)] {
        // lock() lends a strong reference for this call only. The lambda's captures live inside
        // the tween, so the tween has to survive its own removal until the callback returns, as
        // the next line still uses them.
        clock.remove(self.lock());
        clock.remove(later);
    });
    clock.add(std::move(first));
    clock.add(later);

    clock.advanceTime(0.5);
    clock.advanceTime(0.5);
    // Zero holds for the first tick too: the first tween was added earlier and completes in that
    // tick, which removes the later one before its turn.
    EXPECT_EQ(laterSteps, 0);
    EXPECT_EQ(clock.size(), 0u);
}

TEST_F(TweenClockTest, PurgeStopsEverythingAlsoFromInsideAnOnComplete) {
    int discardedSteps = 0;
    int keptSteps = 0;
    bool laterCompleted = false;
    auto first = makeTween(0.5, 1.0);
    // Has the same duration as the first tween, so without the purge it would complete in the very
    // same tick.
    auto later = counted(0.5, discardedSteps);
    later->setOnComplete([&] { laterCompleted = true; });
    first->setOnComplete([&] {
        clock.add(counted(0.5, discardedSteps)); // pending when the purge comes
        clock.purge();
        clock.add(counted(1.0, keptSteps)); // added after the purge: kept for the next tick
    });
    clock.add(first);
    clock.add(later);

    clock.advanceTime(0.5);
    EXPECT_EQ(value, 1.0);
    EXPECT_FALSE(laterCompleted);
    // Only the tween added after the purge is left. The later tween and the pending one share
    // discardedSteps, so one zero below proves that neither ever moved.
    EXPECT_EQ(clock.size(), 1u);
    clock.advanceTime(0.5);
    EXPECT_EQ(discardedSteps, 0);
    EXPECT_EQ(keptSteps, 1);

    clock.purge();
    clock.advanceTime(0.5);
    EXPECT_EQ(keptSteps, 1);
    EXPECT_EQ(clock.size(), 0u);
}

// The arrow swing: each swing's onComplete starts the swing back.
TEST_F(TweenClockTest, TweenAddedInAnOnCompleteStartsOnTheNextTick) {
    // Captured by reference so that the callback can call the function it is part of; swing must
    // therefore outlive every tick of the clock. The direction is copied into each callback, as
    // the parameter ends with the call.
    std::function<void(double)> swing = [&](double to) {
        auto tween = std::make_shared<Tween>(target, 0.5);
        tween->animate([&] { return value; }, [&](double v) { value = v; }, to);
        tween->setOnComplete([&swing, to] { swing(-to); });
        clock.add(std::move(tween));
    };
    swing(1.0);

    clock.advanceTime(0.5);
    EXPECT_EQ(value, 1.0); // the swing back was added but has not moved yet
    EXPECT_EQ(clock.size(), 1u);
    clock.advanceTime(0.25);
    // Half of the way back from 1 to -1 is 0.
    EXPECT_DOUBLE_EQ(value, 0.0);
    clock.advanceTime(0.25);
    EXPECT_EQ(value, -1.0);
    // Each tick completes one swing and flips the sign: from -1, seven ticks give 1, -1, 1, -1, 1,
    // -1, 1.
    for (int i = 0; i < 7; ++i) {
        clock.advanceTime(0.5);
    }
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(clock.size(), 1u);
}

TEST_F(TweenClockTest, RemoveTweensOfRemovesOnlyThatTargetsTweens) {
    auto other = std::make_shared<int>(1);
    int otherSteps = 0;
    auto otherTween = std::make_shared<Tween>(other, 1.0);
    otherTween->animate([] { return 0.0; }, [&](double) { ++otherSteps; }, 1.0);
    clock.add(makeTween(1.0, 1.0));
    clock.add(otherTween);
    // The target's two tweens stand on either side of the other one, so the removal has to go on
    // past a tween it keeps.
    clock.add(makeTween(2.0, 1.0));

    clock.removeTweensOf(target.get());
    EXPECT_EQ(clock.size(), 1u);
    clock.advanceTime(0.5);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(otherSteps, 1);
}

} // namespace
} // namespace engine
