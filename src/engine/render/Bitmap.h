#pragma once

#include "engine/render/PictureScaler.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace engine {

// Memory for pixels that is zero when it arrives (calloc: a large block fresh from the system is zero already
// and is not written twice) and is not zeroed again by the vector. So a vector grown back within memory it
// already had keeps the bytes that were there.
template <typename T> struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <typename U> ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        void* p = std::calloc(n == 0 ? 1 : n, sizeof(T));
        if (p == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    // New elements keep the zero the memory came with.
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
    }
    template <typename U> bool operator==(const ZeroedAllocator<U>&) const noexcept { return true; }
};

// Pixels in memory, four bytes each in the order R, G, B, A, not premultiplied, rows top to bottom.
struct Bitmap {
    using Pixels = std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>>;

    int width = 0;
    int height = 0;
    Pixels pixels; // transparent black when made with a size

    Bitmap() = default;
    Bitmap(int w, int h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {}
    // Every pixel set to one colour (0xRRGGBB) with the given alpha.
    void fill(std::uint32_t rgb, std::uint8_t alpha);
    // The pixels as rows, in the layout of their R, G, B, A bytes.
    PixelRows rows();
    // For pixels that hold premultiplied native-endian 0xAARRGGBB words (as cairo draws them): turns them
    // into straight R, G, B, A bytes and gives fully transparent pixels next to visible ones the average
    // colour of those neighbours (alpha stays 0), so that a smoothed, scaled drawing does not blend the edges
    // of shapes towards black. One pass, in place.
    void straightenAndBleed();
};

// What Bitmap::straightenAndBleed does, for pixels anywhere (a texture's own memory) that end in `rows`'s
// layout.
void straightenAndBleed(const PixelRows& rows);

} // namespace engine
