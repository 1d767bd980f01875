/*
 * Reads the system clock in whole microseconds, so the milliseconds keep up to three decimals.
 */
#include "engine/core/WallClock.h"

#include <chrono>

namespace engine {

double SystemWallClock::nowMs() const {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) /
           1000.0;
}

} // namespace engine
