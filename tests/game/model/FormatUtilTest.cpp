/*
 * Pins down two text formatters with tables of inputs and exact results: large amounts shortened
 * with k and M, and the time left to an end date as minutes and seconds. Amounts are rounded,
 * whereas times are cut down to whole seconds. The time tests pass in a clock that is set by hand,
 * so they do not depend on the real time.
 */
#include "engine/core/WallClock.h"
#include "game/model/DamageTextUtil.h"
#include "game/model/TimeUtil.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using game::DamageTextUtil;
using game::TimeUtil;

TEST(DamageTextUtil, AmountsAreAbbreviatedWithKAndM) {
    // The raw value picks the form before any rounding: from 10000 whole k, from 1000000 M with
    // two decimals, from 10000000 one, from 100000000 none. That is why 999999 gives 1000k and
    // 9999999 gives 10.00M. Negative amounts are never shortened.
    const std::vector<std::pair<std::int32_t, const char*>> cases = {
        {0, "0"},
        {-5, "-5"},
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
        {9999, "9999"},
        {10000, "10k"},
        {10499, "10k"},
        {10500, "11k"}, // an exact half goes up
        {12000, "12k"},
        {999999, "1000k"},
        {1000000, "1.00M"},
        {1125000, "1.13M"}, // an exact half goes up
        {1005000, "1.00M"}, // 1.005 is really 1.00499999...
        {2500000, "2.50M"},
        {9999999, "10.00M"},
        {10000000, "10.0M"},
        {10050000, "10.1M"},
        {99999999, "100.0M"},
        {100000000, "100M"},
        {100500000, "101M"}, // an exact half goes up
        {std::numeric_limits<std::int32_t>::max(), "2147M"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(DamageTextUtil::getFormatedNumberValue(value), text) << value;
    }
}

TEST(TimeUtil, PotionCountdownShowsMinutesAndSeconds) {
    // Part seconds are dropped, so 999 ms still reads zero, and negative times stop at zero.
    // Minutes run on past 59 and past two digits.
    const std::vector<std::pair<double, const char*>> cases = {
        {-1000, "00 : 00"},        {0, "00 : 00"},      {1, "00 : 00"},
        {999, "00 : 00"},          {1000, "00 : 01"},   {61000, "01 : 01"},
        {599999, "09 : 59"},       {600000, "10 : 00"}, {99 * 60000 + 59000, "99 : 59"},
        {125 * 60000, "125 : 00"},
    };
    // At the epoch and at a real date, where the times are no longer whole seconds.
    for (const double now : {0.0, 1700000000123.0}) {
        const engine::ManualWallClock clock(now);
        for (const auto& [msLeft, text] : cases) {
            // Whole milliseconds of this size are exact in a double, so adding and subtracting the
            // date loses nothing.
            EXPECT_EQ(TimeUtil::getFormatedTimeLeft(now + msLeft, clock), text) << msLeft << " ms at " << now;
        }
    }
}

TEST(TimeUtil, UnsetOrLongPastEndDatesShowZero) {
    const engine::ManualWallClock clock(1700000000123.0);
    EXPECT_EQ(TimeUtil::getFormatedTimeLeft(0, clock), "00 : 00");
    // NaN is what an end date holds in a fresh GameData. It fails every ordered comparison, so a
    // plain check for a negative rest would let it through.
    EXPECT_EQ(TimeUtil::getFormatedTimeLeft(std::numeric_limits<double>::quiet_NaN(), clock), "00 : 00");
    EXPECT_EQ(TimeUtil::getFormatedTimeLeft(-std::numeric_limits<double>::infinity(), clock), "00 : 00");
}

} // namespace
