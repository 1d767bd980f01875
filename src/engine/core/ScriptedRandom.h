#pragma once

#include "engine/core/RandomSource.h"

#include <cstddef>
#include <vector>

namespace engine {

// Hands out the values it was given, in order; for tests that need a chosen roll.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> values = {});
    void push(double value);
    std::size_t remaining() const { return values_.size() - position_; }
    // Returns the next scripted value; throws std::logic_error when none is left.
    double next() override;

private:
    std::vector<double> values_;
    std::size_t position_ = 0;
};

} // namespace engine
