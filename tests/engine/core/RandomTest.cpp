/*
 * Checks the seeded generator, the helpers that turn a roll into an index or a yes-or-no answer,
 * and the scripted source that replays given values. The seeded tests look at repeatability, a
 * known first output and the spread of many draws. The helper tests feed one chosen roll per row
 * through a scripted source, so boundary values can be hit exactly instead of waiting for chance.
 */
#include "engine/core/RandomSource.h"
#include "engine/core/ScriptedRandom.h"
#include "engine/core/SeededRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using engine::ScriptedRandom;
using engine::SeededRandom;

// Takes the generator by reference, so the draws advance the caller's object and a second call
// would continue the sequence.
std::vector<double> draw(SeededRandom& random, int count) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.next());
    }
    return values;
}

TEST(RandomSeeded, SameSeedSameSequenceOnEveryMachine) {
    SeededRandom a(42);
    SeededRandom b(42);
    SeededRandom other(43);
    const std::vector<double> first = draw(a, 100);
    EXPECT_EQ(first, draw(b, 100));
    EXPECT_NE(first, draw(other, 100));

    // mt19937_64's first output for its default seed is fixed by the C++ standard; the value is
    // its top 53 bits over 2^53.
    SeededRandom standard(5489);
    // Shifting right by 11 leaves 53 bits, as many as a double holds exactly. Dividing by 2^53
    // then changes only the exponent, so the test can ask for exact equality.
    const std::uint64_t firstOutput = 14514284786278117030ULL;
    EXPECT_EQ(standard.next(), static_cast<double>(firstOutput >> 11) / 9007199254740992.0);
}

TEST(RandomSeeded, ValuesAreInTheUnitIntervalAndRoughlyUniform) {
    SeededRandom random(2024);
    constexpr int DRAWS = 100000;
    std::array<int, 10> buckets{};
    double sum = 0;
    for (int i = 0; i < DRAWS; ++i) {
        const double r = random.next();
        // These must stop the test rather than just record a failure: a value of 1.0 would index
        // bucket 10, one past the end of the array.
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        ++buckets[static_cast<std::size_t>(r * 10)];
        sum += r;
    }
    // About 95 is one standard deviation of a bucket here; 500 is far outside chance.
    for (int count : buckets) {
        EXPECT_NEAR(count, DRAWS / 10, 500);
    }
    // The mean of 100000 uniform draws has a standard deviation of about 0.0009, so 0.01 leaves a
    // wide margin.
    EXPECT_NEAR(sum / DRAWS, 0.5, 0.01);
}

struct PickCase {
    double roll;
    int count;
    int expected;
};

// The index is the floor of roll times count: 0.19999 * 5 is 0.99995 and gives 0, while 0.2 * 5
// gives 1. A roll of 1.0 would give 5 and is held at 4; negative or NaN rolls and counts below one
// give 0.
TEST(RandomHelpers, PickIndexFloorsAndStaysInRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const PickCase cases[] = {
        {0.0, 5, 0},  {0.19999, 5, 0}, {0.2, 5, 1}, {0.999999, 5, 4}, {1.0, 5, 4},
        {-0.5, 5, 0}, {nan, 5, 0},     {0.7, 1, 0}, {0.5, 0, 0},      {0.5, -3, 0},
    };
    for (const PickCase& c : cases) {
        // A fresh source with a single value per row: a helper that drew twice would run it dry
        // and throw.
        ScriptedRandom random({c.roll});
        EXPECT_EQ(engine::pickIndex(random, c.count), c.expected) << c.roll << " of " << c.count;
    }
}

struct ChanceCase {
    double roll;
    double percent;
    bool expected;
};

// The comparison includes the boundary, so a roll of 0.25 passes at 25 percent. As a result a roll
// of exactly 0 succeeds even at 0 percent.
TEST(RandomHelpers, ChancePercentSucceedsUpToAndIncludingTheBoundary) {
    const ChanceCase cases[] = {
        {0.25, 25, true},   {0.2500001, 25, false}, {0.0, 0, true},   {0.000001, 0, false},
        {0.999, 100, true}, {0.5, -1, false},       {0.29, 29, true},
    };
    for (const ChanceCase& c : cases) {
        ScriptedRandom random({c.roll});
        EXPECT_EQ(engine::chancePercent(random, c.percent), c.expected) << c.roll << " vs " << c.percent;
    }
}

TEST(RandomScripted, ReturnsValuesInOrderAndThrowsWhenExhausted) {
    ScriptedRandom random({0.1, 0.7});
    random.push(0.3);
    EXPECT_EQ(random.remaining(), 3u);
    EXPECT_EQ(random.next(), 0.1);
    EXPECT_EQ(random.next(), 0.7);
    EXPECT_EQ(random.next(), 0.3);
    EXPECT_EQ(random.remaining(), 0u);

    // Caught by hand instead of with EXPECT_THROW because the message is checked too.
    try {
        random.next();
        FAIL() << "expected std::logic_error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "ScriptedRandom: no scripted value left");
    }

    // Running dry is not a final state: a value pushed afterwards is returned as usual.
    random.push(0.9);
    EXPECT_EQ(random.next(), 0.9);
}

} // namespace
