// Large pictures drawn by the SDL renderer into SDL's software renderer at screen sizes whose scale is not
// a whole number: upright, a picture must match the same bitmap scaled by SDL without a line of differing
// pixels (a seam between tiles, a row or column lost or doubled); turned, it must leave no gap for the
// background to show through.
#include "engine/render/SdlRenderer.h"
#include "support/SoftwareScreen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

using testsupport::SoftwareScreen;

constexpr std::uint32_t BACKGROUND = 0xff00ff; // magenta: shows wherever the picture leaves a gap

// An opaque picture with smooth colour changes in both directions, so that any shift shows.
engine::Bitmap gradient(int w, int h) {
    engine::Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = b.pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
            p[2] = static_cast<std::uint8_t>(128 + 100 * std::sin(x / 40.0) * std::cos(y / 50.0));
            p[3] = 255;
        }
    }
    return b;
}

void quad(engine::Vertex (&v)[4], double x0, double y0, double x1, double y1) {
    const double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    for (int i = 0; i < 4; ++i) {
        v[i] = {static_cast<float>(xs[i]), static_cast<float>(ys[i]), static_cast<float>(i % 2),
                static_cast<float>(i / 2)};
    }
}

TEST(Seams, AnUprightPictureMatchesTheBitmapScaledBySdl) {
    struct Size {
        int w, h;
    };
    // The game's stage is 640 units wide; these screens scale it by 0.84375 and 1.6875.
    for (const Size s : {Size{540, 960}, Size{1080, 1920}, Size{1080, 2160}}) {
        const double logicalH = std::floor(640.0 * s.h / s.w);
        SoftwareScreen screen(s.w, s.h, 640, logicalH);
        const engine::Bitmap picture = gradient(1280, 1920);
        auto texture = screen.renderer->createTexture(picture);
        screen.renderer->beginFrame(BACKGROUND);
        engine::Vertex v[4];
        quad(v, 0, 0, 640, logicalH);
        screen.renderer->drawQuad(texture.get(), v);
        screen.renderer->endFrame();
        const engine::Bitmap shown = screen.renderer->readPixels();

        // The reference: the same bitmap scaled by SDL to where the stage lands.
        const engine::Viewport& place = screen.renderer->viewport();
        SDL_Surface* from =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.pixels.data()), 1280, 1920,
                                               32, 1280 * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* reference =
            SDL_CreateRGBSurfaceWithFormat(0, place.width, place.height, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_EQ(SDL_SoftStretchLinear(from, nullptr, reference, nullptr), 0) << SDL_GetError();
        const auto differs = [&](int x, int y) {
            const std::uint8_t* a =
                shown.pixels.data() + (static_cast<std::size_t>(y + place.y) * s.w + x + place.x) * 4;
            const std::uint8_t* b = static_cast<const std::uint8_t*>(reference->pixels) +
                                    static_cast<std::size_t>(y) * reference->pitch +
                                    static_cast<std::size_t>(x) * 4;
            return std::abs(a[0] - b[0]) > 12 || std::abs(a[1] - b[1]) > 12 || std::abs(a[2] - b[2]) > 12;
        };
        // A line (row or column) of which more than a tenth differs is a seam.
        for (int y = 0; y < place.height; ++y) {
            int n = 0;
            for (int x = 0; x < place.width; ++x) {
                n += differs(x, y);
            }
            EXPECT_LE(n, place.width / 10) << "row " << y << " at " << s.w << "x" << s.h;
        }
        for (int x = 0; x < place.width; ++x) {
            int n = 0;
            for (int y = 0; y < place.height; ++y) {
                n += differs(x, y);
            }
            EXPECT_LE(n, place.height / 10) << "column " << x << " at " << s.w << "x" << s.h;
        }
        SDL_FreeSurface(reference);
        SDL_FreeSurface(from);
    }
}

TEST(Seams, ATurnedPictureLargeOnTheScreenLeavesNoGap) {
    SoftwareScreen screen(1080, 1920, 640, 1137);
    engine::Bitmap picture(400, 300);
    picture.fill(0x3080c0, 255);
    auto texture = screen.renderer->createTexture(picture);
    screen.renderer->beginFrame(BACKGROUND);
    // 500 × 375 units (844 × 633 pixels) turned by 0.5 radians about (320, 560).
    const double angle = 0.5, cx = 320, cy = 560, hw = 250, hh = 187.5;
    engine::Vertex v[4];
    const double corners[4][2] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
    for (int i = 0; i < 4; ++i) {
        const double x = corners[i][0], y = corners[i][1];
        v[i] = {static_cast<float>(cx + x * std::cos(angle) - y * std::sin(angle)),
                static_cast<float>(cy + x * std::sin(angle) + y * std::cos(angle)), static_cast<float>(i % 2),
                static_cast<float>(i / 2)};
    }
    screen.renderer->drawQuad(texture.get(), v);
    screen.renderer->endFrame();
    const engine::Bitmap shown = screen.renderer->readPixels();
    const double scale = screen.renderer->viewport().scaleX;
    int inside = 0, gaps = 0;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            // Back into the picture's own frame, in pixels; two pixels of room along its edges.
            const double lx = (x + 0.5) / scale - cx, ly = (y + 0.5) / scale - cy;
            const double u = lx * std::cos(angle) + ly * std::sin(angle),
                         w = -lx * std::sin(angle) + ly * std::cos(angle);
            if (std::abs(u) * scale > hw * scale - 2 || std::abs(w) * scale > hh * scale - 2) {
                continue;
            }
            ++inside;
            const std::uint8_t* p = shown.pixels.data() + (static_cast<std::size_t>(y) * shown.width + x) * 4;
            gaps += !(p[0] == 0x30 && p[1] == 0x80 && p[2] == 0xc0);
        }
    }
    EXPECT_GT(inside, 400000);
    EXPECT_EQ(gaps, 0);
    EXPECT_GT(screen.renderer->countsLastFrame().triangleCalls, 0); // it went the triangle way
}

} // namespace
