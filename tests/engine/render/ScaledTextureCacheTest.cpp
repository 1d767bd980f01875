// Pictures kept scaled for a frame without alpha (a window on a 24-bit X display): a wholly opaque one is
// kept in the frame's own layout, and whatever it is drawn with (untinted, tinted, faded) it shows the very
// pixels it shows when kept with alpha.
#include "engine/render/ScaledTextureCache.h"
#include "support/SoftwareScreen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int FRAME = 64;
constexpr int PICTURE = 40; // drawn at 48 × 48: scaled, and cut into parts
constexpr int SHOWN = 48;

// A streaming ARGB8888 picture: a colour gradient, opaque or with a transparent left half.
SDL_Texture* makePicture(SDL_Renderer* renderer, bool opaque) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, PICTURE, PICTURE);
    void* pixels = nullptr;
    int pitch = 0;
    SDL_LockTexture(t, nullptr, &pixels, &pitch);
    for (int y = 0; y < PICTURE; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
        for (int x = 0; x < PICTURE; ++x) {
            const std::uint32_t a = opaque || x >= PICTURE / 2 ? 255 : 0;
            row[x] = a << 24 | static_cast<std::uint32_t>(x * 6) << 16 |
                     static_cast<std::uint32_t>(y * 6) << 8 | 90;
        }
    }
    SDL_UnlockTexture(t);
    return t;
}

// The frame after drawing the picture the way the software renderer does, over a grey frame.
std::vector<std::uint32_t> draw(SDL_Renderer* renderer, SDL_Surface* frame, engine::ScaledTextureCache& cache,
                                SDL_Texture* picture, std::uint64_t serial, SDL_Color tint, Uint32* format) {
    SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, 120, 120, 120));
    const engine::ScaledTextureCache::Key key{serial, {0, 0, PICTURE, 0, 0, PICTURE}, SHOWN, SHOWN};
    const engine::ScaledTextureCache::Scaled s = cache.find(key, picture, tint);
    EXPECT_NE(s.texture, nullptr);
    if (s.texture == nullptr) {
        return {};
    }
    SDL_QueryTexture(s.texture, format, nullptr, nullptr, nullptr);
    for (const engine::ScaledTextureCache::Part& part : *s.parts) {
        SDL_SetTextureBlendMode(s.texture,
                                part.opaque && s.fullAlpha ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const SDL_Rect to{8 + part.rect.x, 8 + part.rect.y, part.rect.w, part.rect.h};
        SDL_RenderCopy(renderer, s.texture, &part.rect, &to);
    }
    SDL_RenderFlush(renderer);
    std::vector<std::uint32_t> pixels(FRAME * FRAME);
    for (int y = 0; y < FRAME; ++y) {
        std::memcpy(&pixels[static_cast<std::size_t>(y) * FRAME],
                    static_cast<const std::uint8_t*>(frame->pixels) + y * frame->pitch, FRAME * 4);
        for (int x = 0; x < FRAME; ++x) {
            pixels[static_cast<std::size_t>(y) * FRAME + x] &= 0x00ffffff; // the frame's unused byte
        }
    }
    return pixels;
}

TEST(ScaledTextureCache, AnOpaquePictureInTheFramesOwnLayoutShowsTheSamePixels) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, FRAME, FRAME, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    ASSERT_NE(renderer, nullptr);
    {
        engine::ScaledTextureCache withAlpha(renderer, SDL_PIXELFORMAT_ARGB8888);
        engine::ScaledTextureCache framesOwn(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888);
        SDL_Texture* opaque = makePicture(renderer, true);
        SDL_Texture* halfClear = makePicture(renderer, false);
        for (SDL_Color tint : {SDL_Color{255, 255, 255, 255}, SDL_Color{200, 100, 50, 255},
                               SDL_Color{255, 255, 255, 128}, SDL_Color{60, 255, 120, 40}}) {
            SCOPED_TRACE(testing::Message() << "tint " << int(tint.r) << "," << int(tint.g) << ","
                                            << int(tint.b) << " alpha " << int(tint.a));
            Uint32 kept = 0, reference = 0;
            const auto expected = draw(renderer, frame, withAlpha, opaque, 1, tint, &reference);
            EXPECT_EQ(draw(renderer, frame, framesOwn, opaque, 1, tint, &kept), expected);
            if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) {
                EXPECT_EQ(kept, Uint32{SDL_PIXELFORMAT_RGB888});
            }
            // A picture with transparent parts keeps its alpha.
            const auto expectedHalf = draw(renderer, frame, withAlpha, halfClear, 2, tint, &reference);
            EXPECT_EQ(draw(renderer, frame, framesOwn, halfClear, 2, tint, &kept), expectedHalf);
            EXPECT_EQ(kept, reference);
        }
        SDL_DestroyTexture(opaque);
        SDL_DestroyTexture(halfClear);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
}

} // namespace

namespace {

TEST(ScaledTextureCache, APictureMovingByFractionsOfAPixelStaysScaledWhileAGrowingOneIsSampled) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, FRAME, FRAME, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    ASSERT_NE(renderer, nullptr);
    struct Size {
        int w, h;
    };
    struct Case {
        const char* what;
        std::vector<Size> sizes; // one a frame, from the first
        int scaledFrames;        // frames from the first in which it is drawn from a scaled copy
    };
    const Case cases[] = {
        // Each edge rounded to its nearest pixel: one pixel more or less either way, frame after frame.
        {"moving",
         {{48, 48}, {49, 48}, {49, 49}, {48, 49}, {48, 48}, {49, 48}, {48, 49}, {49, 49}, {48, 48}},
         9},
        // Three new sizes are scaled, then it counts as changing size.
        {"growing", {{40, 40}, {43, 43}, {46, 46}, {49, 49}, {52, 52}, {55, 55}}, 3},
    };
    std::uint64_t serial = 1;
    for (const Case& c : cases) {
        engine::ScaledTextureCache cache(renderer, SDL_PIXELFORMAT_ARGB8888);
        SDL_Texture* picture = makePicture(renderer, true);
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            const engine::ScaledTextureCache::Key key{
                serial, {0, 0, PICTURE, 0, 0, PICTURE}, c.sizes[i].w, c.sizes[i].h};
            const bool scaled = cache.find(key, picture, SDL_Color{255, 255, 255, 255}).texture != nullptr;
            EXPECT_EQ(scaled, static_cast<int>(i) < c.scaledFrames) << c.what << ", frame " << i;
            cache.endFrame();
        }
        SDL_DestroyTexture(picture);
        ++serial;
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(frame);
}

} // namespace

namespace {

TEST(ScaledTextureCache, APictureLetGoTakesItsScaledCopyWithItAtTheEndOfTheFrame) {
    // The loading picture, a closed pop-up's: drawn scaled, then let go, while other pictures stay.
    testsupport::SoftwareScreen screen(540, 960, 640, 1137);
    engine::Bitmap picture(128, 96);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 7);
    }
    std::shared_ptr<engine::Texture> gone = screen.renderer->createTexture(picture);
    const std::shared_ptr<engine::Texture> kept = screen.renderer->createTexture(picture);
    const auto drawFrame = [&](bool both) {
        screen.renderer->beginFrame(0x202020);
        engine::Vertex v[4];
        for (const auto& [texture, x] : {std::pair{kept.get(), 0.0f}, std::pair{gone.get(), 300.0f}}) {
            if (texture == kept.get() || both) {
                for (int i = 0; i < 4; ++i) {
                    v[i] = {x + 200.0f * static_cast<float>(i % 2), 150.0f * static_cast<float>(i / 2),
                            static_cast<float>(i % 2), static_cast<float>(i / 2)};
                }
                screen.renderer->drawQuad(texture, v);
            }
        }
        screen.renderer->endFrame();
    };
    drawFrame(true);
    ASSERT_NE(screen.renderer->scaledTextures(), nullptr);
    EXPECT_EQ(screen.renderer->scaledTextures()->entries(), 2u);
    gone.reset();
    drawFrame(false);
    EXPECT_EQ(screen.renderer->scaledTextures()->entries(), 1u);
}

} // namespace
