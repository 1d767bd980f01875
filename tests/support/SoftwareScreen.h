#pragma once

// SDL's software renderer drawing into a surface in memory of w × h pixels (RGBA32), with the game's renderer
// over a stage of logicalW × logicalH units on it: the drawing the headless game and a window without a GPU
// do, in another layout of the frame's bytes.
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace testsupport {

struct SoftwareScreen {
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    std::unique_ptr<engine::SdlRenderer> renderer;

    SoftwareScreen(int w, int h, double logicalW, double logicalH)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
          sdl(SDL_CreateSoftwareRenderer(surface)),
          renderer(std::make_unique<engine::SdlRenderer>(sdl, logicalW, logicalH, surface)) {}
    ~SoftwareScreen() {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    SoftwareScreen(const SoftwareScreen&) = delete;
    SoftwareScreen& operator=(const SoftwareScreen&) = delete;
};

// Corners of a rectangle of w × h units centred on (cx, cy), turned by `angle`, in one colour, with the
// texture's corners in order (top-left, top-right, bottom-left, bottom-right).
inline void turnedRect(engine::Vertex (&v)[4], double cx, double cy, double w, double h, double angle,
                       std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const double at[4][2] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}};
    for (int i = 0; i < 4; ++i) {
        const double x = at[i][0], y = at[i][1];
        v[i] = {static_cast<float>(cx + x * std::cos(angle) - y * std::sin(angle)),
                static_cast<float>(cy + x * std::sin(angle) + y * std::cos(angle)),
                static_cast<float>(i % 2),
                static_cast<float>(i / 2),
                r,
                g,
                b,
                a};
    }
}

} // namespace testsupport
