// The program's own copies onto the frame give the bytes of SDL's: every alpha over every pair of picture
// and frame values, laid by SDL and by the program (four at a time and one by one), in the layouts of the
// headless frame and of a window's; and rows of any width (the last pixels of a row go one by one).
#include "engine/render/FrameCopy.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

engine::PixelLayout layoutOf(Uint32 format) {
    SDL_PixelFormat* f = SDL_AllocFormat(format);
    const engine::PixelLayout layout{f->Rshift, f->Gshift, f->Bshift, f->Ashift};
    SDL_FreeFormat(f);
    return layout;
}

engine::PixelRows rowsOf(SDL_Surface* s, const engine::PixelLayout& layout) {
    return {static_cast<std::uint8_t*>(s->pixels), s->w, s->h, s->pitch, layout};
}

// The first differing byte of two surfaces of one size, or -1.
long firstDifference(SDL_Surface* a, SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y) {
        const auto* p =
            static_cast<const std::uint8_t*>(a->pixels) + static_cast<std::ptrdiff_t>(y) * a->pitch;
        const auto* q =
            static_cast<const std::uint8_t*>(b->pixels) + static_cast<std::ptrdiff_t>(y) * b->pitch;
        for (int i = 0; i < a->w * 4; ++i) {
            if (p[i] != q[i]) {
                return static_cast<long>(y) * a->w * 4 + i;
            }
        }
    }
    return -1;
}

} // namespace

TEST(FrameCopy, LaysEveryAlphaOverEveryPairOfValuesAsSdlDoes) {
    // Row: the picture's value; column: the frame's. Each channel of a pixel carries other values, so that
    // no channel's arithmetic leans on another's. The alpha goes up by one from column to column, so that
    // four pixels side by side are neither all transparent nor all opaque, and from one copy to the next
    // every pixel takes every alpha.
    constexpr int N = 256;
    struct Case {
        const char* what;
        Uint32 picture, frame;
    };
    const Case cases[] = {{"headless frame", SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32},
                          {"window frame", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888},
                          {"alpha first", SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_RGBA8888}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, N, N, 32, c.picture);
        SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, N, N, 32, c.frame);
        SDL_Surface* byUs = SDL_CreateRGBSurfaceWithFormat(0, N, N, 32, c.frame);
        SDL_Surface* oneByOne = SDL_CreateRGBSurfaceWithFormat(0, N, N, 32, c.frame);
        ASSERT_TRUE(picture && bySdl && byUs && oneByOne);
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
        const engine::PixelLayout layout = layoutOf(c.picture);
        const std::uint32_t alphaMask = 0xffu << layout.aShift;
        long differing = 0;
        for (int first = 0; first < 256 && differing < 3; ++first) {
            for (int y = 0; y < N; ++y) {
                auto* in = static_cast<std::uint8_t*>(picture->pixels) +
                           static_cast<std::ptrdiff_t>(y) * picture->pitch;
                for (int x = 0; x < N; ++x) {
                    const std::uint32_t p = static_cast<std::uint32_t>(y) * 0x01010101u ^ 0x00a05000u;
                    const std::uint32_t q = static_cast<std::uint32_t>(x) * 0x01010101u ^ 0x5000a000u;
                    const std::uint32_t alpha = static_cast<std::uint32_t>((first + x) % 256);
                    const std::uint32_t s = (p & ~alphaMask) | alpha << layout.aShift;
                    std::memcpy(in + x * 4, &s, 4);
                    for (SDL_Surface* f : {bySdl, byUs, oneByOne}) {
                        std::memcpy(static_cast<std::uint8_t*>(f->pixels) +
                                        static_cast<std::ptrdiff_t>(y) * f->pitch + x * 4,
                                    &q, 4);
                    }
                }
            }
            ASSERT_EQ(SDL_BlitSurface(picture, nullptr, bySdl, nullptr), 0);
            engine::FrameCopy::blend(rowsOf(picture, layout), rowsOf(byUs, layout));
            engine::FrameCopy::blendOneByOne(rowsOf(picture, layout), rowsOf(oneByOne, layout));
            for (SDL_Surface* ours : {byUs, oneByOne}) {
                const long at = firstDifference(bySdl, ours);
                if (at >= 0) {
                    ++differing;
                    const long x = at % (N * 4) / 4;
                    ADD_FAILURE() << "alpha " << (first + x) % 256 << ": picture value " << at / (N * 4)
                                  << ", frame value " << x << ", byte " << at % 4
                                  << (ours == byUs ? " (four at a time)" : " (one by one)");
                }
            }
        }
        for (SDL_Surface* s : {picture, bySdl, byUs, oneByOne}) {
            SDL_FreeSurface(s);
        }
    }
}

TEST(FrameCopy, RowsOfAnyWidthAndPitchAreLaidAndCopiedWhole) {
    // A picture whose alpha runs through transparent, opaque and translucent stretches of every length,
    // laid onto a frame with room beside the rows: widths 1 to 13 and a wide one, each from an odd start.
    const engine::PixelLayout layout = layoutOf(SDL_PIXELFORMAT_RGBA32);
    for (int w : {1, 2, 3, 4, 5, 7, 8, 9, 13, 301}) {
        SCOPED_TRACE(w);
        constexpr int H = 3, PAD = 5;
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w + PAD, H, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* bySdl =
            SDL_CreateRGBSurfaceWithFormat(0, w + 2 * PAD, H + 1, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* byUs = SDL_CreateRGBSurfaceWithFormat(0, w + 2 * PAD, H + 1, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* copied =
            SDL_CreateRGBSurfaceWithFormat(0, w + 2 * PAD, H + 1, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_TRUE(picture && bySdl && byUs && copied);
        auto* in = static_cast<std::uint8_t*>(picture->pixels);
        for (int i = 0; i < picture->pitch * H; ++i) {
            const int x = i % picture->pitch / 4;
            const int run = (x + i / picture->pitch) % 11;
            in[i] = i % 4 == 3 ? static_cast<std::uint8_t>(run < 4   ? 0
                                                           : run < 8 ? 255
                                                                     : run * 20)
                               : static_cast<std::uint8_t>(i * 37);
        }
        for (SDL_Surface* f : {bySdl, byUs, copied}) {
            auto* p = static_cast<std::uint8_t*>(f->pixels);
            for (int i = 0; i < f->pitch * f->h; ++i) {
                p[i] = static_cast<std::uint8_t>(i * 11 + 3);
            }
        }
        const SDL_Rect from{PAD, 0, w, H};
        SDL_Rect to{PAD + 1, 1, w, H};
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
        ASSERT_EQ(SDL_BlitSurface(picture, &from, bySdl, &to), 0);
        const auto at = [&](SDL_Surface* s, int x, int y) {
            return engine::PixelRows{static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, w, H,
                                     s->pitch, layout};
        };
        engine::FrameCopy::blend(at(picture, PAD, 0), at(byUs, PAD + 1, 1));
        EXPECT_EQ(firstDifference(bySdl, byUs), -1);
        // A plain copy: the picture's rows as they are, nothing beside them touched.
        engine::FrameCopy::copy(at(picture, PAD, 0), at(copied, PAD + 1, 1));
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        to = {PAD + 1, 1, w, H};
        ASSERT_EQ(SDL_BlitSurface(picture, &from, byUs, &to), 0);
        EXPECT_EQ(firstDifference(byUs, copied), -1);
        for (SDL_Surface* s : {picture, bySdl, byUs, copied}) {
            SDL_FreeSurface(s);
        }
    }
}

TEST(FrameCopy, AnUnblendedCopyOntoAWindowsFrameClearsTheAlphaByteAsSdlDoes) {
    // A window's frame has an unused byte where the picture has its alpha: SDL leaves it 0.
    const engine::PixelLayout layout = layoutOf(SDL_PIXELFORMAT_ARGB8888);
    for (int w : {1, 3, 4, 5, 17, 301}) {
        SCOPED_TRACE(w);
        constexpr int H = 3;
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, H, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, w + 2, H, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Surface* byUs = SDL_CreateRGBSurfaceWithFormat(0, w + 2, H, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_TRUE(picture && bySdl && byUs);
        std::uint32_t seed = 0x9e3779b9u;
        for (SDL_Surface* s : {picture, bySdl, byUs}) {
            auto* p = static_cast<std::uint8_t*>(s->pixels);
            for (int i = 0; i < s->pitch * s->h; ++i) {
                seed = seed * 1664525u + 1013904223u;
                p[i] = s == byUs ? static_cast<std::uint8_t*>(bySdl->pixels)[i]
                                 : static_cast<std::uint8_t>(seed >> 24);
            }
        }
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_Rect to{1, 0, w, H};
        ASSERT_EQ(SDL_BlitSurface(picture, nullptr, bySdl, &to), 0);
        engine::FrameCopy::copyDroppingAlpha(
            rowsOf(picture, layout),
            {static_cast<std::uint8_t*>(byUs->pixels) + 4, w, H, byUs->pitch, layout});
        EXPECT_EQ(firstDifference(bySdl, byUs), -1);
        for (SDL_Surface* s : {picture, bySdl, byUs}) {
            SDL_FreeSurface(s);
        }
    }
}
