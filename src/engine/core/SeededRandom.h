#pragma once

#include "engine/core/RandomSource.h"

#include <cstdint>
#include <random>

namespace engine {

// A Mersenne Twister (mt19937_64) source: the same seed gives the same sequence on every machine.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed);
    // Returns the top 53 bits of the next engine output as a fraction in [0, 1).
    double next() override;

private:
    std::mt19937_64 engine_;
};

} // namespace engine
