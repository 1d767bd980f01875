#include "engine/core/SeededRandom.h"

namespace engine {

namespace {

constexpr int MANTISSA_BITS = 53;
constexpr double TWO_TO_MINUS_53 = 1.0 / static_cast<double>(std::uint64_t{1} << MANTISSA_BITS);

} // namespace

SeededRandom::SeededRandom(std::uint64_t seed) : engine_(seed) {}

double SeededRandom::next() {
    // Built by hand rather than with std::uniform_real_distribution, whose output differs between
    // standard libraries.
    return static_cast<double>(engine_() >> (64 - MANTISSA_BITS)) * TWO_TO_MINUS_53;
}

} // namespace engine
