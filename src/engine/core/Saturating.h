#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace engine {

// Integer types that saturating arithmetic works on (bool is not a number here).
template <typename Int>
concept SaturatingInteger = std::integral<Int> && !std::same_as<std::remove_cv_t<Int>, bool>;

// Converts a real to Int without undefined behaviour: NaN gives 0, the fraction is dropped toward zero,
// and anything beyond the type's range (infinities too) gives its min or max.
template <SaturatingInteger Int> Int saturatingCast(double v) {
    using Limits = std::numeric_limits<Int>;
    if (std::isnan(v)) {
        return 0;
    }
    // Both bounds are powers of two (or zero), so they are exact as doubles.
    constexpr double LOWEST = static_cast<double>(Limits::min());
    constexpr double BEYOND_MAX = static_cast<double>(Limits::max() / 2 + 1) * 2.0;
    if (v <= LOWEST) {
        return Limits::min();
    }
    if (v >= BEYOND_MAX) {
        return Limits::max();
    }
    return static_cast<Int>(v);
}

template <SaturatingInteger Int> constexpr Int saturatingAdd(Int a, Int b) {
    Int result{};
    if (!__builtin_add_overflow(a, b, &result)) {
        return result;
    }
    return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

template <SaturatingInteger Int> constexpr Int saturatingSub(Int a, Int b) {
    Int result{};
    if (!__builtin_sub_overflow(a, b, &result)) {
        return result;
    }
    // Unsigned: only b > a overflows, which goes below zero.
    if constexpr (std::is_unsigned_v<Int>) {
        return 0;
    } else {
        return b < 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
    }
}

template <SaturatingInteger Int> constexpr Int saturatingMul(Int a, Int b) {
    Int result{};
    if (!__builtin_mul_overflow(a, b, &result)) {
        return result;
    }
    if constexpr (std::is_signed_v<Int>) {
        if ((a < 0) != (b < 0)) {
            return std::numeric_limits<Int>::min();
        }
    }
    return std::numeric_limits<Int>::max();
}

inline std::int32_t toInt32(double v) {
    return saturatingCast<std::int32_t>(v);
}

} // namespace engine
