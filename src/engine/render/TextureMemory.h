#pragma once

#include <cstddef>

namespace engine {

// Memory for the pixels of textures about to be made, taken from the system ahead of time by threads of its
// own. SDL's software renderer clears every texture it makes, on the thread that makes it; on fresh memory
// that first write costs the system a page fault every 4 kB, and at start-up it made the game thread slower
// at making the pictures' textures than the workers were at drawing them. While a preparation lasts, each
// large block that SDL asks for on the thread that began it is carved, in turn, from memory the helpers have
// already touched. Everything else SDL asks for is the C library's, as without it. Does nothing where the
// system offers no way (then SDL's memory is the C library's throughout).
class TextureMemory {
public:
    // Blocks smaller than this are the C library's even during a preparation.
    static constexpr std::size_t SMALLEST_BLOCK_BYTES = 64 * 1024;
    // Helper threads for a preparation of the pictures' textures: on this machine four bring in 111 MB (the
    // pictures at 1080 × 1920) in under 30 ms, one in about 100 ms; more gain little.
    static constexpr int HELPERS = 4;

    // Sends SDL's memory requests through here. Call before SDL starts; later calls do nothing.
    static void install();
    // Begins a preparation of `bytes` on `threads` helper threads, which touch that memory in the order it
    // will be carved in. An earlier preparation still going is ended first. Does nothing unless installed.
    static void prepare(std::size_t bytes, int threads);
    // Ends the preparation, if one is going: the helpers stop and what was not carved goes back to the
    // system. Carved blocks are SDL's as any other, given back to the system when freed.
    static void finish();
    // Bytes carved by the current or last preparation (for tests and benchmarks).
    static std::size_t carvedBytes();
};

} // namespace engine
