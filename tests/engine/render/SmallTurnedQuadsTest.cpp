// Small turned quads on SDL's software renderer, which the renderer draws itself rather than through SDL's
// triangles: the glitter's coloured squares laid over each other and over the frame, and a small turned
// picture (a star in flight), which must look as SDL's own triangles draw it.
#include "engine/render/SdlRenderer.h"
#include "support/SoftwareScreen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int SIZE = 200;
constexpr std::uint32_t GREY = 0x404040;

struct SoftwareScreen : testsupport::SoftwareScreen {
    SoftwareScreen() : testsupport::SoftwareScreen(SIZE, SIZE, SIZE, SIZE) {}
};

struct Square {
    double cx, cy, side, angle;
    std::uint8_t r, g, b, a;
};

void corners(engine::Vertex (&v)[4], const Square& s) {
    const double h = s.side / 2;
    const double at[4][2] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
    for (int i = 0; i < 4; ++i) {
        const double x = at[i][0], y = at[i][1];
        v[i] = {static_cast<float>(s.cx + x * std::cos(s.angle) - y * std::sin(s.angle)),
                static_cast<float>(s.cy + x * std::sin(s.angle) + y * std::cos(s.angle)),
                static_cast<float>(i % 2),
                static_cast<float>(i / 2),
                s.r,
                s.g,
                s.b,
                s.a};
    }
}

// Whether the pixel centre (px, py) lies within the square (half-open along each side).
bool covers(const Square& s, double px, double py) {
    const double dx = px - s.cx, dy = py - s.cy;
    const double u = dx * std::cos(s.angle) + dy * std::sin(s.angle);
    const double w = -dx * std::sin(s.angle) + dy * std::cos(s.angle);
    return std::abs(u) < s.side / 2 && std::abs(w) < s.side / 2;
}

const std::uint8_t* at(const engine::Bitmap& b, int x, int y) {
    return b.pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + x) * 4;
}

} // namespace

TEST(SmallTurnedQuads, GlitterSquaresAreLaidOverEachOtherAndTheFrameAndNothingElseChanges) {
    SoftwareScreen screen;
    // Frames of squares in different places, some overlapping, translucent and opaque, far apart (rows of
    // bands between them with nothing in them); each frame must show its own squares only, although the
    // renderer reuses its drawing space.
    const std::vector<std::vector<Square>> frames = {
        {{40, 40, 20, 0.3, 255, 0, 0, 128},
         {48, 46, 20, 0.9, 0, 0, 255, 128},
         {52, 38, 12, 0.2, 255, 255, 255, 255},
         {150, 160, 16, 0.5, 0, 255, 0, 200}},
        // The second reaches over where the first frame's squares were: what they left must not show.
        {{120, 40, 24, 0.7, 238, 211, 84, 90},
         {15, 44, 8, 0.4, 180, 244, 255, 255},
         {30, 170, 10, 0.1, 180, 244, 255, 255}},
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        screen.renderer->beginFrame(GREY);
        for (const Square& s : frames[f]) {
            engine::Vertex v[4];
            corners(v, s);
            screen.renderer->drawQuad(nullptr, v);
        }
        screen.renderer->endFrame();
        EXPECT_EQ(screen.renderer->countsLastFrame().shapeBatches, 1) << "frame " << f;
        EXPECT_EQ(screen.renderer->countsLastFrame().triangleCalls, 0) << "frame " << f;
        const engine::Bitmap shown = screen.renderer->readPixels();
        int differing = 0, covered = 0;
        for (int y = 0; y < SIZE; ++y) {
            for (int x = 0; x < SIZE; ++x) {
                // Each square laid over what is under it at its alpha, in order.
                double expected[3] = {64, 64, 64};
                bool any = false;
                for (const Square& s : frames[f]) {
                    if (!covers(s, x + 0.5, y + 0.5)) {
                        continue;
                    }
                    any = true;
                    const double k = s.a / 255.0;
                    const std::uint8_t c[3] = {s.r, s.g, s.b};
                    for (int i = 0; i < 3; ++i) {
                        expected[i] = expected[i] * (1 - k) + c[i] * k;
                    }
                }
                covered += any;
                const std::uint8_t* p = at(shown, x, y);
                bool off = false;
                for (int i = 0; i < 3; ++i) {
                    // Untouched pixels keep the frame's colour exactly; drawn ones within rounding.
                    off = off || std::abs(p[i] - expected[i]) > (any ? 3 : 0);
                }
                differing += off;
            }
        }
        EXPECT_GT(covered, 100) << "frame " << f;
        // Pixel centres on a square's very edge may fall either way.
        EXPECT_LE(differing, covered / 50) << "frame " << f;
    }
}

TEST(SmallTurnedQuads, ATurnedPictureLooksAsSdlsTrianglesDrawIt) {
    // A picture with smooth colours, a transparent corner and a half-transparent band.
    constexpr int W = 48, H = 40;
    engine::Bitmap picture(W, H);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            std::uint8_t* p = picture.pixels.data() + (static_cast<std::size_t>(y) * W + x) * 4;
            p[0] = static_cast<std::uint8_t>(60 + x * 3);
            p[1] = static_cast<std::uint8_t>(40 + y * 4);
            p[2] = 200;
            p[3] = x + y < 12 ? 0 : (y > 30 ? 128 : 255);
        }
    }
    struct Case {
        const char* what;
        Square where;
    };
    const Case cases[] = {
        {"turned, untinted", {70, 80, 60, 0.6, 255, 255, 255, 255}},
        {"turned the other way, fading", {120, 110, 50, -1.1, 255, 255, 255, 150}},
        {"nearly upright, tinted", {100, 100, 70, 0.05, 200, 120, 255, 220}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoftwareScreen ours;
        auto texture = ours.renderer->createTexture(picture);
        engine::Vertex v[4];
        corners(v, c.where);
        ours.renderer->beginFrame(GREY);
        ours.renderer->drawQuad(texture.get(), v);
        ours.renderer->endFrame();
        EXPECT_EQ(ours.renderer->countsLastFrame().turnedCopies, 1);
        EXPECT_EQ(ours.renderer->countsLastFrame().triangleCalls, 0);
        const engine::Bitmap shown = ours.renderer->readPixels();

        // The reference: SDL's triangles drawing the same picture at the same place.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, SIZE, SIZE, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), W, H, 32, W * 4,
                                                               SDL_PIXELFORMAT_RGBA32);
        SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, from);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, 0x40, 0x40, 0x40, 255);
        SDL_RenderClear(sdl);
        SDL_Vertex sv[4];
        for (int i = 0; i < 4; ++i) {
            sv[i].position = {v[i].x, v[i].y};
            sv[i].tex_coord = {v[i].u, v[i].v};
            sv[i].color = {v[i].r, v[i].g, v[i].b, v[i].a};
        }
        const int indices[6] = {0, 1, 2, 1, 3, 2};
        ASSERT_EQ(SDL_RenderGeometry(sdl, t, sv, 4, indices, 6), 0) << SDL_GetError();
        SDL_RenderFlush(sdl);

        const auto reference = [&](int x, int y) {
            return static_cast<const std::uint8_t*>(surface->pixels) +
                   static_cast<std::size_t>(y) * surface->pitch + static_cast<std::size_t>(x) * 4;
        };
        // SDL's triangles and the renderer place pixel centres and picture samples a fraction of a pixel
        // apart, so along an edge or a sharp line of the picture one shows what the other shows a pixel
        // away: each pixel must match SDL's at its place or at one of its eight neighbours.
        int shownPixels = 0, differing = 0;
        for (int y = 1; y + 1 < SIZE; ++y) {
            for (int x = 1; x + 1 < SIZE; ++x) {
                const std::uint8_t* a = at(shown, x, y);
                const std::uint8_t* own = reference(x, y);
                shownPixels += own[0] != 0x40 || own[1] != 0x40 || own[2] != 0x40;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy) {
                    for (int dx = -1; dx <= 1 && !near; ++dx) {
                        const std::uint8_t* b = reference(x + dx, y + dy);
                        near = std::abs(a[0] - b[0]) <= 12 && std::abs(a[1] - b[1]) <= 12 &&
                               std::abs(a[2] - b[2]) <= 12;
                    }
                }
                differing += !near;
            }
        }
        EXPECT_GT(shownPixels, 1500);
        EXPECT_LE(differing, shownPixels / 200);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(from);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
}
