#include "engine/platform/FreedMemory.h"

#include <algorithm>
#include <climits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

#if defined(__GLIBC__)
namespace {
// glibc's own ceiling for the mapping bound (half its largest pool on a 64-bit system), and its default top
// pad (what a pool keeps above its top when it grows or shrinks).
constexpr std::size_t GLIBC_MMAP_THRESHOLD_MAX = 32u * 1024 * 1024;
constexpr std::size_t GLIBC_TOP_PAD = 128 * 1024;

int asInt(std::size_t bytes) {
    return static_cast<int>(std::min<std::size_t>(bytes, INT_MAX));
}
} // namespace
#endif

ScratchFromThreadPools::ScratchFromThreadPools(std::size_t largestBlock) : largestBlock_(largestBlock) {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, asInt(std::clamp(largestBlock, TRIM_BYTES, POOLED_BYTES)));
    mallopt(M_TRIM_THRESHOLD, asInt(TRIM_BYTES));
    mallopt(M_TOP_PAD, 0);
#endif
}

ScratchFromThreadPools::~ScratchFromThreadPools() {
#if defined(__GLIBC__)
    // As glibc moves them when a large block is freed: the mapping bound to that block's size, trimming at
    // twice that; and its default pad.
    const std::size_t bound = std::min(std::max(largestBlock_, TRIM_BYTES), GLIBC_MMAP_THRESHOLD_MAX);
    mallopt(M_MMAP_THRESHOLD, asInt(bound));
    mallopt(M_TRIM_THRESHOLD, asInt(2 * bound));
    mallopt(M_TOP_PAD, asInt(GLIBC_TOP_PAD));
#endif
}

} // namespace engine
