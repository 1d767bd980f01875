#pragma once

namespace engine {

// Where the game's chance comes from; tests script it, the game seeds it.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Returns the next value, uniform in [0, 1).
    virtual double next() = 0;
};

// floor(r * count), held within 0..count-1; a count of zero or less gives 0.
int pickIndex(RandomSource& random, int count);

// True when r * 100 <= percent, so 100 always succeeds and 0 succeeds only on r == 0.
bool chancePercent(RandomSource& random, double percent);

} // namespace engine
