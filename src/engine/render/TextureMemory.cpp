#include "engine/render/TextureMemory.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {

#if defined(__linux__)
namespace {

// The helpers touch the memory a mebibyte at a time, from its beginning, where carving begins too.
constexpr std::size_t TOUCHED_AT_ONCE = std::size_t{1} << 20;

std::size_t pageBytes() {
    static const std::size_t bytes = [] {
        const long page = sysconf(_SC_PAGESIZE);
        return page > 0 ? static_cast<std::size_t>(page) : std::size_t{4096};
    }();
    return bytes;
}

std::size_t wholePages(std::size_t bytes) {
    const std::size_t page = pageBytes();
    return bytes > SIZE_MAX - page ? 0 : (bytes + page - 1) / page * page;
}

struct State {
    std::mutex mutex;
    bool installed = false;
    // The memory being prepared: [next, end) is not carved yet. Guarded by mutex.
    std::uint8_t* next = nullptr;
    std::uint8_t* end = nullptr;
    std::size_t carved = 0;
    // Carved blocks still SDL's, by their first byte, with their length. Guarded by mutex.
    std::unordered_map<void*, std::size_t> blocks;
    std::atomic<std::size_t> blockCount{0};
    // Set last when a preparation begins (after owner), cleared first when it ends.
    std::atomic<bool> preparing{false};
    std::atomic<std::thread::id> owner;
    // The memory is touched a chunk at a time by the helpers; only chunks wholly touched are carved, so that
    // a helper never writes to memory already handed out.
    std::uint8_t* begin = nullptr;                // guarded by mutex
    std::size_t chunks = 0;                       // guarded by mutex
    std::size_t readyChunks = 0;                  // the chunks touched from the beginning; guarded by mutex
    std::unique_ptr<std::atomic<bool>[]> touched; // per chunk, set by its helper when done
    std::atomic<std::size_t> nextChunk{0};
    std::atomic<bool> stopTouching{false};
    std::vector<std::thread> helpers;
};

State& state() {
    static State* s = new State; // never destroyed: SDL frees its last blocks as the program ends
    return *s;
}

void* carve(std::size_t bytes) {
    State& s = state();
    const std::size_t length = wholePages(bytes);
    std::lock_guard lock(s.mutex);
    if (length == 0 || s.next == nullptr || static_cast<std::size_t>(s.end - s.next) < length) {
        return nullptr;
    }
    while (s.readyChunks < s.chunks && s.touched[s.readyChunks].load(std::memory_order_acquire)) {
        ++s.readyChunks;
    }
    const std::size_t ready =
        std::min(s.readyChunks * TOUCHED_AT_ONCE, static_cast<std::size_t>(s.end - s.begin));
    if (static_cast<std::size_t>(s.next - s.begin) + length > ready) {
        return nullptr; // not touched yet: the C library's, and the asking thread touches it itself
    }
    void* block = s.next;
    s.next += length;
    s.carved += length;
    s.blocks.emplace(block, length);
    s.blockCount.fetch_add(1, std::memory_order_relaxed);
    return block;
}

bool carving(std::size_t bytes) {
    State& s = state();
    return bytes >= TextureMemory::SMALLEST_BLOCK_BYTES && s.preparing.load(std::memory_order_acquire) &&
           std::this_thread::get_id() == s.owner.load(std::memory_order_relaxed);
}

// The length of a carved block, 0 for a block of the C library's.
std::size_t carvedLength(void* p) {
    State& s = state();
    if (p == nullptr || s.blockCount.load(std::memory_order_relaxed) == 0) {
        return 0;
    }
    std::lock_guard lock(s.mutex);
    const auto it = s.blocks.find(p);
    return it == s.blocks.end() ? 0 : it->second;
}

void* SDLCALL sdlMalloc(std::size_t bytes) {
    if (carving(bytes)) {
        if (void* p = carve(bytes)) {
            return p;
        }
    }
    return std::malloc(bytes);
}

void* SDLCALL sdlCalloc(std::size_t count, std::size_t size) {
    if (size != 0 && count > SIZE_MAX / size) {
        return nullptr;
    }
    if (carving(count * size)) {
        if (void* p = carve(count * size)) {
            return p; // never handed out before: still the system's zero pages
        }
    }
    return std::calloc(count, size);
}

void SDLCALL sdlFree(void* p) {
    State& s = state();
    if (p != nullptr && s.blockCount.load(std::memory_order_relaxed) != 0) {
        std::unique_lock lock(s.mutex);
        const auto it = s.blocks.find(p);
        if (it != s.blocks.end()) {
            const std::size_t length = it->second;
            s.blocks.erase(it);
            s.blockCount.fetch_sub(1, std::memory_order_relaxed);
            lock.unlock();
            munmap(p, length);
            return;
        }
    }
    std::free(p);
}

void* SDLCALL sdlRealloc(void* p, std::size_t bytes) {
    const std::size_t length = carvedLength(p);
    if (length == 0) {
        return std::realloc(p, bytes);
    }
    void* moved = sdlMalloc(bytes);
    if (moved != nullptr) {
        std::memcpy(moved, p, std::min(length, bytes));
        sdlFree(p);
    }
    return moved;
}

// Brings in the pages of [from, from + bytes) by writing a zero to each; none of them is handed out yet.
void touch(std::uint8_t* from, std::size_t bytes) {
    const std::size_t page = pageBytes();
    for (std::size_t at = 0; at < bytes; at += page) {
        *static_cast<volatile std::uint8_t*>(from + at) = 0;
    }
}

} // namespace
#endif

void TextureMemory::install() {
#if defined(__linux__)
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.installed) {
        // Blocks SDL took before stay the C library's and go back to it: whatever is not carved is freed
        // there.
        s.installed = SDL_SetMemoryFunctions(sdlMalloc, sdlCalloc, sdlRealloc, sdlFree) == 0;
    }
#endif
}

void TextureMemory::prepare([[maybe_unused]] std::size_t bytes, [[maybe_unused]] int threads) {
#if defined(__linux__)
    finish();
    State& s = state();
    const std::size_t length = wholePages(bytes);
    {
        std::lock_guard lock(s.mutex);
        if (!s.installed || length == 0) {
            return;
        }
    }
    void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return;
    }
    auto* begin = static_cast<std::uint8_t*>(mapped);
    const std::size_t chunks = (length + TOUCHED_AT_ONCE - 1) / TOUCHED_AT_ONCE;
    {
        std::lock_guard lock(s.mutex);
        s.begin = s.next = begin;
        s.end = begin + length;
        s.carved = 0;
        s.chunks = chunks;
        s.readyChunks = 0;
        s.touched = std::make_unique<std::atomic<bool>[]>(chunks);
        s.owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    }
    s.stopTouching = false;
    s.nextChunk = 0;
    s.preparing.store(true, std::memory_order_release);
    std::atomic<bool>* touched = s.touched.get();
    for (int i = 0; i < threads; ++i) {
        s.helpers.emplace_back([&s, begin, length, chunks, touched] {
            for (std::size_t c = s.nextChunk++; c < chunks && !s.stopTouching; c = s.nextChunk++) {
                const std::size_t at = c * TOUCHED_AT_ONCE;
                touch(begin + at, std::min(TOUCHED_AT_ONCE, length - at));
                touched[c].store(true, std::memory_order_release);
            }
        });
    }
#endif
}

void TextureMemory::finish() {
#if defined(__linux__)
    State& s = state();
    s.preparing.store(false, std::memory_order_release);
    s.stopTouching = true;
    for (std::thread& helper : s.helpers) {
        helper.join();
    }
    s.helpers.clear();
    std::lock_guard lock(s.mutex);
    if (s.next != nullptr && s.end > s.next) {
        munmap(s.next, static_cast<std::size_t>(s.end - s.next));
    }
    s.begin = s.next = s.end = nullptr;
    s.chunks = s.readyChunks = 0;
    s.touched.reset();
#endif
}

std::size_t TextureMemory::carvedBytes() {
#if defined(__linux__)
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.carved;
#else
    return 0;
#endif
}

} // namespace engine
