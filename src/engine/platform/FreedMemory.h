#pragma once

#include <cstddef>

namespace engine {

// Hands memory that the program has freed back to the system, where the C library keeps it for later
// allocations otherwise (after a burst of large, short-lived buffers, such as the pictures drawn at
// start-up). Does nothing where the library offers no way.
void returnFreedMemory();

// While it lives, every block of at least `bytes` is taken from the system on its own and given back the
// moment it is freed. Otherwise the C library raises that bound after the first large block is freed and
// keeps later ones in a pool per thread, where the bitmaps drawn by the start-up's workers (and the drawing's
// own scratch surfaces) would stay resident beside the textures made from them. At its end the bound becomes
// what the library would have chosen by itself after the blocks freed meanwhile: the largest of them. Does
// nothing where the library offers no way.
class LargeBlocksReturned {
public:
    explicit LargeBlocksReturned(std::size_t bytes, std::size_t largestBlock);
    ~LargeBlocksReturned();
    LargeBlocksReturned(const LargeBlocksReturned&) = delete;
    LargeBlocksReturned& operator=(const LargeBlocksReturned&) = delete;

private:
    std::size_t largestBlock_;
};

} // namespace engine
