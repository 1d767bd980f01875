/*
 * Replays a list of values through a read position; pushed values go to the end, so a script can
 * grow between draws.
 */
#include "engine/core/ScriptedRandom.h"

#include <stdexcept>
#include <utility>

namespace engine {

ScriptedRandom::ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}

void ScriptedRandom::push(double value) {
    values_.push_back(value);
}

double ScriptedRandom::next() {
    if (position_ >= values_.size()) {
        throw std::logic_error("ScriptedRandom: no scripted value left");
    }
    return values_[position_++];
}

} // namespace engine
