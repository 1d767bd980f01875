#pragma once

#include <cstddef>

namespace engine {

// Hands memory that the program has freed back to the system, where the C library keeps it for later
// allocations otherwise (after a burst of large, short-lived buffers, such as the pictures drawn at
// start-up). Does nothing where the library offers no way.
void returnFreedMemory();

// While it lives, blocks up to `largestBlock` bytes (the largest picture drawn), but no larger than
// POOLED_BYTES, come from the pools the C library keeps per thread instead of being mapped from the system
// one by one, and a pool whose top ends up with more than a little free gives that back at once. The
// drawing's scratch surfaces (librsvg draws every part of a picture with an opacity of its own into a
// transparent surface of the picture's size, 216 of them at start-up) are then taken from the top of the
// drawing thread's own pool, fresh from the system and so resident only where drawn, without the mapping and
// unmapping of each that stalls every thread of the program while the system changes its map. The few larger
// ones (at 1080x1920 those of the skies and of five other large pictures) are still mapped on their own and
// given back the moment they are freed: in a pool, such a block freed below a smaller one still in use stays
// resident. At its end the bounds become what the library would have chosen by itself after the blocks freed
// meanwhile. Does nothing where the library offers no way.
class ScratchFromThreadPools {
public:
    // Above this, free memory at the top of a pool goes back to the system while drawing.
    static constexpr std::size_t TRIM_BYTES = 128 * 1024;
    // Blocks larger than this are mapped on their own even while it lives. Measured at 1080x1920 on 15
    // threads against pooling every block up to the largest picture (9.4 MB): a peak 5 to 8 MB lower, the
    // load 0 to 10 % slower on a cold start (0.90 against 0.93 of librsvg alone without the picture cache).
    static constexpr std::size_t POOLED_BYTES = 2 * 1024 * 1024;

    explicit ScratchFromThreadPools(std::size_t largestBlock);
    ~ScratchFromThreadPools();
    ScratchFromThreadPools(const ScratchFromThreadPools&) = delete;
    ScratchFromThreadPools& operator=(const ScratchFromThreadPools&) = delete;

private:
    std::size_t largestBlock_;
};

} // namespace engine
