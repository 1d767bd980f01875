#pragma once

// SDL's software renderer drawing into a surface in memory of w × h pixels, with the game's renderer over a
// stage of logicalW × logicalH units on it: the drawing the headless game and a window without a GPU do.
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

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

} // namespace testsupport
