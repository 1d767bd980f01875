#include "engine/core/FixedDecimal.h"

#include "engine/core/DoubleChars.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <stdexcept>

namespace engine {

namespace {

constexpr double EXPONENT_FORM_FROM = 1e21;

// Shortest text that reads back as the same double, in the exponent form ECMAScript uses for numbers
// this large: "1e+21", "1.2345678901234568e+23".
std::string shortestText(double magnitude) {
    if (std::isinf(magnitude)) {
        return "Infinity";
    }
    std::array<char, 64> buffer{};
    const auto result =
        doubleToChars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::scientific);
    return std::string(buffer.data(), result.ptr);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Adds one unit in the last place of a string of decimal digits, growing it on a carry out of the top.
void incrementDigits(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

std::string toFixed(double value, int digits) {
    if (digits < 0 || digits > FIXED_DECIMAL_MAX_DIGITS) {
        throw std::invalid_argument("toFixed: digits must be within 0..20");
    }
    if (std::isnan(value)) {
        return "NaN";
    }
    // A plain comparison, so -0 keeps no sign while -0.001 keeps it even when it rounds to zero.
    std::string result = value < 0 ? "-" : "";
    const double magnitude = std::fabs(value);
    if (magnitude >= EXPONENT_FORM_FROM) {
        return result + shortestText(magnitude);
    }

    // Every double below 1e21 has at most 21 integer digits and at most 1074 fraction digits, and
    // glibc prints them all exactly, so the rounding below works on the true binary value.
    constexpr int EXACT_FRACTION_DIGITS = 1100;
    std::array<char, 1200> exact{};
    std::snprintf(exact.data(), exact.size(), "%.*f", EXACT_FRACTION_DIGITS, magnitude);

    // The separator depends on the C locale, so it is found as the first non-digit.
    std::size_t separator = 0;
    while (isDigit(exact[separator])) {
        ++separator;
    }
    const std::size_t kept = static_cast<std::size_t>(digits);
    std::string integerPart(exact.data(), separator);
    std::string fraction(exact.data() + separator + 1, kept);
    // What is dropped is at least half a unit exactly when its first digit is 5 or more.
    if (exact[separator + 1 + kept] >= '5') {
        std::string all = integerPart + fraction;
        incrementDigits(all);
        integerPart = all.substr(0, all.size() - kept);
        fraction = all.substr(all.size() - kept);
    }
    result += integerPart;
    if (kept > 0) {
        result += '.';
        result += fraction;
    }
    return result;
}

} // namespace engine
