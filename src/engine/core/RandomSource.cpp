/*
 * Turns a source's fractions into indices and percentage rolls.
 */
#include "engine/core/RandomSource.h"

#include "engine/core/Saturating.h"

#include <algorithm>
#include <cmath>

namespace engine {

int pickIndex(RandomSource& random, int count) {
    // Returns before drawing, so an empty range uses up no value of the sequence.
    if (count <= 0) {
        return 0;
    }
    const int index = saturatingCast<int>(std::floor(random.next() * count));
    return std::clamp(index, 0, count - 1);
}

bool chancePercent(RandomSource& random, double percent) {
    return random.next() * 100.0 <= percent;
}

} // namespace engine
