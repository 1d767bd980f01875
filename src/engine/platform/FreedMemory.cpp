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
// glibc's own ceiling for the bound (half its largest pool on a 64-bit system).
constexpr std::size_t GLIBC_MMAP_THRESHOLD_MAX = 32u * 1024 * 1024;

void setLargeBlockBound(std::size_t bytes, std::size_t trimBytes) {
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(std::min(bytes, GLIBC_MMAP_THRESHOLD_MAX)));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::min<std::size_t>(trimBytes, INT_MAX)));
}
} // namespace
#endif

LargeBlocksReturned::LargeBlocksReturned([[maybe_unused]] std::size_t bytes, std::size_t largestBlock)
    : largestBlock_(largestBlock) {
#if defined(__GLIBC__)
    setLargeBlockBound(bytes, bytes);
#endif
}

LargeBlocksReturned::~LargeBlocksReturned() {
#if defined(__GLIBC__)
    // As glibc moves it when a large block is freed: the bound to that block's size, trimming at twice that.
    setLargeBlockBound(largestBlock_, 2 * std::min(largestBlock_, GLIBC_MMAP_THRESHOLD_MAX));
#endif
}

} // namespace engine
