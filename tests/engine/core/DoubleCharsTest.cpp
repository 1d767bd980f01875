#include "engine/core/DoubleChars.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// The game's own conversions must write and read exactly what the C++ library's do where it has them: saved
// games, replays and logs are compared byte for byte.

namespace {

using Lim = std::numeric_limits<double>;

struct Written {
    std::string text;
    std::errc ec;
    bool operator==(const Written&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Written& w) {
        return out << '"' << w.text << '"' << (w.ec == std::errc() ? "" : " (error)");
    }
};

Written ours(double v, std::optional<std::chars_format> format = std::nullopt, int precision = -1) {
    char buffer[400];
    const std::to_chars_result r =
        !format         ? engine::doubleToChars(buffer, buffer + sizeof buffer, v)
        : precision < 0 ? engine::doubleToChars(buffer, buffer + sizeof buffer, v, *format)
                        : engine::doubleToChars(buffer, buffer + sizeof buffer, v, *format, precision);
    return {std::string(buffer, r.ptr), r.ec};
}

Written library(double v, std::optional<std::chars_format> format = std::nullopt, int precision = -1) {
    char buffer[400];
    const std::to_chars_result r = !format ? std::to_chars(buffer, buffer + sizeof buffer, v)
                                   : precision < 0
                                       ? std::to_chars(buffer, buffer + sizeof buffer, v, *format)
                                       : std::to_chars(buffer, buffer + sizeof buffer, v, *format, precision);
    return {std::string(buffer, r.ptr), r.ec};
}

// Every form the game writes, and the other shortest forms.
void expectWrittenAsLibrary(double v) {
    EXPECT_EQ(ours(v), library(v)) << "plain " << v;
    EXPECT_EQ(ours(v, std::chars_format::scientific), library(v, std::chars_format::scientific)) << v;
    EXPECT_EQ(ours(v, std::chars_format::fixed), library(v, std::chars_format::fixed)) << v;
    EXPECT_EQ(ours(v, std::chars_format::general), library(v, std::chars_format::general)) << v;
    EXPECT_EQ(ours(v, std::chars_format::general, 17), library(v, std::chars_format::general, 17)) << v;
}

TEST(DoubleChars, WritesTheTableAsTheLibraryDoes) {
    const double cases[] = {
        0.0, -0.0, 1, -1, 0.1, 0.2, 0.30000000000000004, 1.0 / 3, 2.0 / 3, 0.5, 1.25, 1.005, 1e-4, 1.25e-4,
        1e-5, 1.5e-5, 9.5e-5, 10, 100, 1e4, 1e5, 123456, 999999.5, 1e6, 1234567, 1.5e6, 1e15, 1e16, 1e17,
        12345678901234567.0, 9007199254740993.0, 1e21, 1e22, 1e23, 5e-324, 2.2250738585072014e-308,
        2.2250738585072009e-308, Lim::min(), Lim::max(), Lim::lowest(), Lim::epsilon(), 1e100, 1e-100, 1e308,
        299792458, 16.666666666666668, 1000.0 / 60, 4.35, 0.000125, 99999.99999, 123.456e200,
        // Powers of two: the double below is nearer than the one above, so the shortest digits may be
        // farther from the number than its nearest digits.
        std::ldexp(1.0, 1023), std::ldexp(1.0, 100), std::ldexp(1.0, -100), std::ldexp(1.0, -1022),
        std::ldexp(1.0, -1021), std::ldexp(1.0, 60), 9007199254740992.0,
        // Exact halves between shortest candidates.
        0.125, 0.375, 2.5, 1e22 + 2097152, 5e-5, 1.5, 2.675};
    for (const double v : cases) {
        expectWrittenAsLibrary(v);
        expectWrittenAsLibrary(-v);
    }
}

TEST(DoubleChars, WritesInfinityAndNanAsTheLibraryDoes) {
    for (const double v : {Lim::infinity(), -Lim::infinity(), Lim::quiet_NaN(), -Lim::quiet_NaN()}) {
        expectWrittenAsLibrary(v);
    }
}

TEST(DoubleChars, WritesEveryPowerOfTwoAndRandomDoublesAsTheLibraryDoes) {
    for (int e = -1074; e <= 1023; ++e) {
        const double v = std::ldexp(1.0, e);
        ASSERT_EQ(ours(v), library(v)) << "2^" << e;
        ASSERT_EQ(ours(v, std::chars_format::scientific), library(v, std::chars_format::scientific))
            << "2^" << e;
    }
    std::mt19937_64 bits(20240611);
    for (int i = 0; i < 40000; ++i) {
        // Random bit patterns cover every exponent; random small decimals are what the game mostly holds.
        const double v =
            i % 2 == 0 ? std::bit_cast<double>(bits()) : static_cast<double>(bits() % 100000) / 100;
        if (!std::isfinite(v)) {
            continue;
        }
        ASSERT_EQ(ours(v), library(v)) << std::bit_cast<std::uint64_t>(v);
        ASSERT_EQ(ours(v, std::chars_format::scientific), library(v, std::chars_format::scientific))
            << std::bit_cast<std::uint64_t>(v);
        ASSERT_EQ(ours(v, std::chars_format::general, 17), library(v, std::chars_format::general, 17))
            << std::bit_cast<std::uint64_t>(v);
    }
}

TEST(DoubleChars, ReportsABufferTooSmallAsTheLibraryDoes) {
    char buffer[4];
    EXPECT_EQ(engine::doubleToChars(buffer, buffer + sizeof buffer, 0.125).ec, std::errc::value_too_large);
    EXPECT_EQ(engine::doubleToChars(buffer, buffer + sizeof buffer, 1e300, std::chars_format::fixed).ec,
              std::errc::value_too_large);
    EXPECT_EQ(
        engine::doubleToChars(buffer, buffer + sizeof buffer, 2.0 / 3, std::chars_format::general, 17).ec,
        std::errc::value_too_large);
    // What fits is written as the library writes it.
    EXPECT_EQ(ours(0.5), library(0.5));
}

struct Read {
    double value;
    std::ptrdiff_t consumed;
    std::errc ec;
};

Read readOurs(const std::string& text, std::chars_format format) {
    double v = -12345; // left as it is on errors
    const std::from_chars_result r =
        engine::doubleFromChars(text.data(), text.data() + text.size(), v, format);
    return {v, r.ptr - text.data(), r.ec};
}

Read readLibrary(const std::string& text, std::chars_format format) {
    double v = -12345;
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), v, format);
    return {v, r.ptr - text.data(), r.ec};
}

TEST(DoubleChars, ReadsAsTheLibraryDoes) {
    const std::string cases[] = {"0",
                                 "-0",
                                 "1",
                                 "-1",
                                 "0.1",
                                 "0.30000000000000004",
                                 "1e5",
                                 "1E5",
                                 "2.5e-3",
                                 "1e+2",
                                 "1.",
                                 ".5",
                                 "-.5",
                                 "5.e3",
                                 "007",
                                 "1e",
                                 "1e+",
                                 "1e-x",
                                 "1.5E-3x",
                                 "12abc",
                                 ".",
                                 "-",
                                 "",
                                 "+1",
                                 " 1",
                                 "e5",
                                 "-e5",
                                 "0x10",
                                 "inf",
                                 "-inf",
                                 "INF",
                                 "Infinity",
                                 "infinit",
                                 "nan",
                                 "-NaN",
                                 "nan(123)",
                                 "nan(",
                                 "nan(1-2)",
                                 "1e400",
                                 "-1e400",
                                 "1e-400",
                                 "0e999",
                                 "0.000e-999",
                                 "4.9e-324",
                                 "2.4703282292062327e-324",
                                 "2.4703282292062328e-324",
                                 "2.2250738585072011e-308",
                                 "1.7976931348623157e308",
                                 "1.7976931348623159e308",
                                 "0.1000000000000000055511151231257827021181583404541015625",
                                 "123456789012345678901234567890",
                                 "9007199254740993",
                                 "1,5",
                                 "1.2.3",
                                 "--1",
                                 "16.666666666666668"};
    for (const std::chars_format format :
         {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific}) {
        for (const std::string& text : cases) {
            const Read a = readOurs(text, format);
            const Read b = readLibrary(text, format);
            EXPECT_EQ(a.ec, b.ec) << '"' << text << "\" format " << static_cast<int>(format);
            EXPECT_EQ(a.consumed, b.consumed) << '"' << text << "\" format " << static_cast<int>(format);
            if (std::isnan(b.value)) {
                EXPECT_TRUE(std::isnan(a.value)) << '"' << text << '"';
                EXPECT_EQ(std::signbit(a.value), std::signbit(b.value)) << '"' << text << '"';
            } else {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(a.value), std::bit_cast<std::uint64_t>(b.value))
                    << '"' << text << "\" format " << static_cast<int>(format);
            }
        }
    }
}

TEST(DoubleChars, ReadsBackEveryTextItWrites) {
    std::mt19937_64 bits(7);
    for (int i = 0; i < 20000; ++i) {
        const double v = std::bit_cast<double>(bits());
        if (!std::isfinite(v)) {
            continue;
        }
        for (const std::string& text : {ours(v).text, ours(v, std::chars_format::general, 17).text}) {
            double back = 0;
            const std::from_chars_result r =
                engine::doubleFromChars(text.data(), text.data() + text.size(), back);
            ASSERT_EQ(r.ec, std::errc()) << text;
            ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(v)) << text;
        }
    }
}

} // namespace
