#include "engine/render/FrameCopy.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// GCC (from 12) and Clang share the vector types used here, on x86, ARM and the rest alike.
#if defined(__clang__) || (defined(__GNUC__) && __GNUC__ >= 12)
#define TN_FRAME_COPY_VECTORS 1
#else
#define TN_FRAME_COPY_VECTORS 0
#endif

namespace engine::FrameCopy {

namespace {

std::uint8_t* rowOf(const PixelRows& rows, int y) {
    return rows.pixels + static_cast<std::ptrdiff_t>(y) * rows.pitch;
}

// One pixel laid over another, the alpha at bit `A`. The even and the odd channels are worked out side by
// side, two 16-bit halves of one 32-bit word each: a channel times an alpha fits in 16 bits.
template <int A> std::uint32_t laidOver(std::uint32_t s, std::uint32_t d) {
    constexpr std::uint32_t HALVES = 0x00ff00ffu;
    // The alpha channel is multiplied by 255 where the others are multiplied by the alpha.
    constexpr std::uint32_t EVEN_ALPHA = A == 0 ? 0xffu : A == 16 ? 0xff0000u : 0;
    constexpr std::uint32_t ODD_ALPHA = A == 8 ? 0xffu : A == 24 ? 0xff0000u : 0;
    const std::uint32_t a = (s >> A) & 0xff;
    if (a == 0) {
        return d;
    }
    if (a == 255) {
        return s;
    }
    const std::uint32_t k = 255 - a;
    const std::uint32_t even =
        ((((s & HALVES) | EVEN_ALPHA) * a >> 8) & HALVES) + (((d & HALVES) * k >> 8) & HALVES);
    const std::uint32_t odd =
        (((((s >> 8) & HALVES) | ODD_ALPHA) * a >> 8) & HALVES) + ((((d >> 8) & HALVES) * k >> 8) & HALVES);
    return even | (odd << 8);
}

template <int A> void blendRowOneByOne(const std::uint8_t* from, std::uint8_t* to, int w) {
    for (int x = 0; x < w; ++x, from += 4, to += 4) {
        std::uint32_t s, d;
        std::memcpy(&s, from, 4);
        std::memcpy(&d, to, 4);
        d = laidOver<A>(s, d);
        std::memcpy(to, &d, 4);
    }
}

#if TN_FRAME_COPY_VECTORS
using U8x16 = std::uint8_t __attribute__((vector_size(16)));
using U8x8 = std::uint8_t __attribute__((vector_size(8)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));
using U32x4 = std::uint32_t __attribute__((vector_size(16)));

// The first and the last two of four pixels, each channel in 16 bits.
U16x8 lowHalf(U8x16 v) {
    return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7), U16x8);
}

U16x8 highHalf(U8x16 v) {
    return __builtin_convertvector(__builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15), U16x8);
}

// Two pixels laid over two others, each channel in 16 bits; `B` is the alpha's byte within a pixel.
template <int B> U16x8 laidOver(U16x8 s, U16x8 d) {
    const U16x8 a = __builtin_shufflevector(s, s, B, B, B, B, B + 4, B + 4, B + 4, B + 4);
    constexpr U16x8 ALPHA = {B == 0 ? 255 : 0, B == 1 ? 255 : 0, B == 2 ? 255 : 0, B == 3 ? 255 : 0,
                             B == 0 ? 255 : 0, B == 1 ? 255 : 0, B == 2 ? 255 : 0, B == 3 ? 255 : 0};
    const U16x8 mixed = ((s * (a | ALPHA)) >> 8) + ((d * (255 - a)) >> 8);
    const U16x8 none = reinterpret_cast<U16x8>(a == 0), full = reinterpret_cast<U16x8>(a == 255);
    return (none & d) | (full & s) | (~(none | full) & mixed);
}

// Four pixels at a time: four wholly transparent ones are passed over and four wholly opaque ones copied
// (most of the squares that are neither, at a picture's edge, are one or the other), the rest mixed.
template <int A> void blendRow(const std::uint8_t* from, std::uint8_t* to, int w) {
    constexpr int B = std::endian::native == std::endian::little ? A / 8 : 3 - A / 8;
    constexpr std::uint32_t ALPHA = 0xffu << A;
    int x = 0;
    for (; x + 4 <= w; x += 4, from += 16, to += 16) {
        U32x4 pixels;
        std::memcpy(&pixels, from, 16);
        const U32x4 alpha = pixels & ALPHA;
        if ((alpha[0] | alpha[1] | alpha[2] | alpha[3]) == 0) {
            continue;
        }
        if ((alpha[0] & alpha[1] & alpha[2] & alpha[3]) == ALPHA) {
            std::memcpy(to, &pixels, 16);
            continue;
        }
        U8x16 s, d;
        std::memcpy(&s, from, 16);
        std::memcpy(&d, to, 16);
        const U8x8 low = __builtin_convertvector(laidOver<B>(lowHalf(s), lowHalf(d)), U8x8);
        const U8x8 high = __builtin_convertvector(laidOver<B>(highHalf(s), highHalf(d)), U8x8);
        const U8x16 out =
            __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        std::memcpy(to, &out, 16);
    }
    blendRowOneByOne<A>(from, to, w - x);
}
#else
template <int A> void blendRow(const std::uint8_t* from, std::uint8_t* to, int w) {
    blendRowOneByOne<A>(from, to, w);
}
#endif

template <void (*Row)(const std::uint8_t*, std::uint8_t*, int)>
void eachRow(const PixelRows& from, const PixelRows& to) {
    for (int y = 0; y < from.height; ++y) {
        Row(rowOf(from, y), rowOf(to, y), from.width);
    }
}

template <template <int> class Rows> void byAlpha(const PixelRows& from, const PixelRows& to) {
    switch (from.layout.aShift) {
    case 0:
        Rows<0>::run(from, to);
        break;
    case 8:
        Rows<8>::run(from, to);
        break;
    case 16:
        Rows<16>::run(from, to);
        break;
    case 24:
        Rows<24>::run(from, to);
        break;
    default:
        break; // no 32-bit layout with 8-bit channels has its alpha anywhere else
    }
}

template <int A> struct Blended {
    static void run(const PixelRows& from, const PixelRows& to) { eachRow<blendRow<A>>(from, to); }
};
template <int A> struct BlendedOneByOne {
    static void run(const PixelRows& from, const PixelRows& to) { eachRow<blendRowOneByOne<A>>(from, to); }
};

} // namespace

void copy(const PixelRows& from, const PixelRows& to) {
    if (from.width <= 0) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(from.width) * 4;
    for (int y = 0; y < from.height; ++y) {
        std::memcpy(rowOf(to, y), rowOf(from, y), bytes);
    }
}

void copyDroppingAlpha(const PixelRows& from, const PixelRows& to) {
    const std::uint32_t keep = ~(std::uint32_t{0xff} << from.layout.aShift);
    for (int y = 0; y < from.height; ++y) {
        const std::uint8_t* in = rowOf(from, y);
        std::uint8_t* out = rowOf(to, y);
        int x = 0;
#if TN_FRAME_COPY_VECTORS
        const U32x4 keepAll = {keep, keep, keep, keep};
        for (; x + 4 <= from.width; x += 4) {
            U32x4 p;
            std::memcpy(&p, in + static_cast<std::size_t>(x) * 4, 16);
            p &= keepAll;
            std::memcpy(out + static_cast<std::size_t>(x) * 4, &p, 16);
        }
#endif
        for (; x < from.width; ++x) {
            std::uint32_t p;
            std::memcpy(&p, in + static_cast<std::size_t>(x) * 4, 4);
            p &= keep;
            std::memcpy(out + static_cast<std::size_t>(x) * 4, &p, 4);
        }
    }
}

void blend(const PixelRows& from, const PixelRows& to) {
    if (from.width > 0) {
        byAlpha<Blended>(from, to);
    }
}

void blendOneByOne(const PixelRows& from, const PixelRows& to) {
    if (from.width > 0) {
        byAlpha<BlendedOneByOne>(from, to);
    }
}

} // namespace engine::FrameCopy
