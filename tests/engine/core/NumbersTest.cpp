/*
 * Checks saturating conversion and arithmetic, and the text form of reals with a fixed number of
 * decimals, at the edges where a plain cast, operator or rounding would give something else. Where
 * one function takes many inputs, a table of rows is walked in a loop and the input is printed for
 * a row that fails. The template functions get single expectations, each with its integer type
 * spelled out or deduced from the arguments. The tests share constants but no changing state, so
 * they can run in any order.
 */
#include "engine/core/FixedDecimal.h"
#include "engine/core/Saturating.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using engine::saturatingAdd;
using engine::saturatingCast;
using engine::saturatingMul;
using engine::saturatingSub;

// NaN serves here as an input and not as an expected value, because it compares unequal even to
// itself.
constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

template <typename Int> using Lim = std::numeric_limits<Int>;

struct Int32Cast {
    double value;
    std::int32_t expected;
};

// The fraction is dropped toward zero before the range matters: 2147483647.9 becomes 2147483647
// and still fits, while 2147483648.0 is the first value that has to be clamped. NaN has no nearest
// integer and gives 0.
TEST(SaturatingCast, RealsToInt32) {
    const Int32Cast cases[] = {
        {NAN_VALUE, 0},
        {INF, Lim<std::int32_t>::max()},
        {-INF, Lim<std::int32_t>::min()},
        {2.9, 2},
        {-2.9, -2},
        {-0.0, 0},
        {3e9, Lim<std::int32_t>::max()},
        {-3e9, Lim<std::int32_t>::min()},
        {2147483647.0, 2147483647},
        {2147483647.9, 2147483647},
        {2147483648.0, Lim<std::int32_t>::max()},
        {-2147483648.9, Lim<std::int32_t>::min()},
        {-2147483647.5, -2147483647},
    };
    for (const Int32Cast& c : cases) {
        EXPECT_EQ(engine::toInt32(c.value), c.expected) << c.value;
    }
}

TEST(SaturatingCast, OtherWidthsAndUnsigned) {
    // 2^63 is about 9.223e18, so 9.3e18 lies just outside the range on either side.
    EXPECT_EQ(saturatingCast<std::int64_t>(9.3e18), Lim<std::int64_t>::max());
    EXPECT_EQ(saturatingCast<std::int64_t>(-9.3e18), Lim<std::int64_t>::min());
    // 9223372036854775807 is not a double: the literal is 2^63, one past the maximum.
    EXPECT_EQ(saturatingCast<std::int64_t>(9223372036854775807.0), Lim<std::int64_t>::max());
    // The lower limit, -2^63, is exactly a double and also a valid result. The range check is
    // therefore inclusive at the bottom, although 2^63 at the top is already too large.
    EXPECT_EQ(saturatingCast<std::int64_t>(-9223372036854775808.0), Lim<std::int64_t>::min());
    // 2^53 + 1 has no double of its own. The literal is rounded to 2^53 before the cast receives
    // it, so the cast itself loses nothing.
    EXPECT_EQ(saturatingCast<std::int64_t>(9007199254740993.0), 9007199254740992);
    // 1.8e19 is above the signed 64-bit maximum but below 2^64, about 1.845e19. It has to convert
    // exactly, which a detour through a signed type would spoil.
    EXPECT_EQ(saturatingCast<std::uint64_t>(1.8e19), 18000000000000000000ULL);
    EXPECT_EQ(saturatingCast<std::uint64_t>(2e19), Lim<std::uint64_t>::max());
    EXPECT_EQ(saturatingCast<std::uint8_t>(-1.0), 0);
    // -0.5 truncates to 0, which an unsigned type can hold, while the -1.0 above needs the clamp.
    EXPECT_EQ(saturatingCast<std::uint8_t>(-0.5), 0);
    EXPECT_EQ(saturatingCast<std::uint8_t>(255.5), 255);
    EXPECT_EQ(saturatingCast<std::uint8_t>(256.0), 255);
    EXPECT_EQ(saturatingCast<std::int8_t>(-128.7), -128);
    EXPECT_EQ(saturatingCast<std::int8_t>(NAN_VALUE), 0);
}

TEST(SaturatingArithmetic, Int32AtTheLimits) {
    constexpr std::int32_t MAX = Lim<std::int32_t>::max();
    constexpr std::int32_t MIN = Lim<std::int32_t>::min();
    EXPECT_EQ(saturatingAdd(MAX, 1), MAX);
    EXPECT_EQ(saturatingAdd(MAX, MAX), MAX);
    EXPECT_EQ(saturatingAdd(MIN, -1), MIN);
    // Operands of opposite sign cannot overflow in a sum: 2147483647 - 2147483648 is simply -1.
    EXPECT_EQ(saturatingAdd(MAX, MIN), -1);
    EXPECT_EQ(saturatingAdd(MAX - 5, 5), MAX);

    EXPECT_EQ(saturatingSub(MIN, 1), MIN);
    // The true result is 2147483648, one more than the maximum, since the negative range is one
    // longer than the positive.
    EXPECT_EQ(saturatingSub(0, MIN), MAX);
    EXPECT_EQ(saturatingSub(MAX, -1), MAX);
    // -1 - 2147483647 is exactly the minimum, so this result is reached without clamping.
    EXPECT_EQ(saturatingSub(-1, MAX), MIN);

    EXPECT_EQ(saturatingMul(MAX, 2), MAX);
    EXPECT_EQ(saturatingMul(MIN, 2), MIN);
    EXPECT_EQ(saturatingMul(MIN, -1), MAX);
    // The product is -2^32, whose low 32 bits are all zero. Wrapping arithmetic would return 0
    // here and hide the overflow completely.
    EXPECT_EQ(saturatingMul(-65536, 65536), MIN);
    EXPECT_EQ(saturatingMul(-65536, -65536), MAX);
    // 46340 is the largest integer whose square fits: 46341 squared is 2147488281, past the
    // maximum of 2147483647.
    EXPECT_EQ(saturatingMul(46340, 46340), 2147395600);
    EXPECT_EQ(saturatingMul(MIN, 0), 0);
    static_assert(saturatingAdd(MAX, 1) == MAX, "usable in constant expressions");
}

// The literals are plain ints, so the type has to be named to select the width under test. For the
// 8-bit types the operators promote to int: 100 + 100 is a harmless 200 there, and the clamp to
// 127 must come from the limits of the narrow type.
TEST(SaturatingArithmetic, OtherTypes) {
    EXPECT_EQ(saturatingAdd<std::int64_t>(Lim<std::int64_t>::max(), 1), Lim<std::int64_t>::max());
    EXPECT_EQ(saturatingMul<std::int64_t>(Lim<std::int64_t>::min(), -1), Lim<std::int64_t>::max());
    // Unsigned subtraction would wrap to 4294967294; the saturated answer is the lower limit, 0.
    EXPECT_EQ(saturatingSub<std::uint32_t>(3, 5), 0u);
    EXPECT_EQ(saturatingAdd<std::uint32_t>(Lim<std::uint32_t>::max(), 1), Lim<std::uint32_t>::max());
    EXPECT_EQ(saturatingMul<std::uint32_t>(65536, 65536), Lim<std::uint32_t>::max());
    EXPECT_EQ(saturatingAdd<std::int8_t>(100, 100), 127);
    EXPECT_EQ(saturatingSub<std::int8_t>(-100, 100), -128);
    EXPECT_EQ(saturatingMul<std::uint8_t>(16, 16), 255);
}

struct FixedCase {
    double value;
    int digits;
    const char* expected;
};

// Rounding works on the exact binary value and not on the digits as written: 1.45 is stored
// slightly below 1.45, so one digit gives 1.4, while 1.25 is exact and goes up to 1.3. A minus
// sign stays for inputs below zero even if the digits become zero, as in -0.00 for -0.001, but
// negative zero prints without one.
TEST(FixedDecimal, MatchesNumberToFixed) {
    // Expected texts are what an ECMAScript engine prints for value.toFixed(digits).
    const FixedCase cases[] = {
        // Exact halves go to the larger magnitude.
        {1.25, 1, "1.3"},
        {1.125, 2, "1.13"},
        {1125000 / 1e6, 2, "1.13"},
        {2.5, 0, "3"},
        {0.5, 0, "1"},
        {-1.25, 1, "-1.3"},
        {-0.5, 0, "-1"},
        {-2.5, 0, "-3"},
        {123456789.125, 2, "123456789.13"},
        // Decimal-looking halves that are really below or above the half in binary.
        {1.005, 2, "1.00"},
        {1.45, 1, "1.4"},
        {4.35, 1, "4.3"},
        {0.045, 2, "0.04"},
        {9.995, 2, "9.99"},
        {8.345, 2, "8.35"},
        // Plain rounding, carries and padding.
        {1.3, 1, "1.3"},
        {123.456, 0, "123"},
        {99.995, 2, "100.00"},
        {999.5, 0, "1000"},
        {0.000001, 7, "0.0000010"},
        {1e-7, 5, "0.00000"},
        {0.1, 20, "0.10000000000000000555"},
        {5e-324, 20, "0.00000000000000000000"},
        // Zero and its sign.
        {0.0, 2, "0.00"},
        {-0.0, 2, "0.00"},
        {-0.001, 2, "-0.00"},
        // Large magnitudes: exact digits below 1e21, shortest exponent text from there on.
        {9007199254740993.0, 1, "9007199254740992.0"},
        {1000000000000000128.0, 2, "1000000000000000128.00"},
        {1e20, 2, "100000000000000000000.00"},
        {1e21, 2, "1e+21"},
        {-1e21, 0, "-1e+21"},
        {1.2345678901234568e23, 0, "1.2345678901234569e+23"},
        {1.7976931348623157e308, 0, "1.7976931348623157e+308"},
        {INF, 2, "Infinity"},
        {-INF, 2, "-Infinity"},
        {NAN_VALUE, 2, "NaN"},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(engine::toFixed(c.value, c.digits), c.expected) << c.value << " to " << c.digits;
    }
}

TEST(FixedDecimal, DigitsOutsideZeroToTwentyThrow) {
    EXPECT_THROW(engine::toFixed(1.0, -1), std::invalid_argument);
    EXPECT_THROW(engine::toFixed(1.0, 21), std::invalid_argument);
    // The digit count is checked even for a value that would not use it: NaN with 2 digits gives a
    // text, with 21 it throws.
    EXPECT_THROW(engine::toFixed(NAN_VALUE, 21), std::invalid_argument);
    EXPECT_EQ(engine::toFixed(1.0, 20), "1.00000000000000000000");
}

} // namespace
