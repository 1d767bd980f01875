#include "engine/platform/SdlDisplayHost.h"

#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

// A portrait window that fits the usable part of the display.
void fitToDisplay(int& w, int& h) {
    SDL_Rect usable{0, 0, 640, 960};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, 640, 960};
    }
    h = std::max(480, static_cast<int>(usable.h * 0.9));
    w = h * 9 / 16;
    if (w > usable.w) {
        w = usable.w;
        h = w * 16 / 9;
    }
}

} // namespace

SdlDisplayHost::SdlDisplayHost(const Options& options) : headless_(options.headless) {
    int w = options.width, h = options.height;
    if (headless_) {
        // No window and no video driver: the software renderer draws into a surface in memory.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            throw std::runtime_error(std::string("cannot start SDL events: ") + SDL_GetError());
        }
        if (w <= 0 || h <= 0) {
            w = 640;
            h = 960;
        }
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_ == nullptr) {
            throw std::runtime_error(std::string("cannot make the offscreen surface: ") + SDL_GetError());
        }
        sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
        }
        if (w <= 0 || h <= 0) {
            fitToDisplay(w, h);
        }
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                   h, SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) {
            throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
        }
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        vsync_ = sdlRenderer_ != nullptr;
        if (sdlRenderer_ == nullptr) {
            sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (sdlRenderer_ == nullptr) {
        throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    }
    SDL_GetRendererOutputSize(sdlRenderer_, &pixelWidth_, &pixelHeight_);
}

SdlDisplayHost::~SdlDisplayHost() {
    stage_.reset();
    renderer_.reset();
    if (sdlRenderer_ != nullptr) {
        SDL_DestroyRenderer(sdlRenderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
    SDL_QuitSubSystem(headless_ ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS));
}

Stage& SdlDisplayHost::createStage(double logicalWidth, double logicalHeight) {
    if (!stage_) {
        renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, logicalWidth, logicalHeight);
        stage_ = std::make_shared<Stage>(logicalWidth, logicalHeight);
    }
    return *stage_;
}

Renderer& SdlDisplayHost::renderer() {
    if (!renderer_) {
        throw std::logic_error("the renderer is made together with the stage");
    }
    return *renderer_;
}

void SdlDisplayHost::drawFrame() {
    if (stage_) {
        stage_->render(*renderer_);
    } else {
        SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
        SDL_RenderClear(sdlRenderer_);
    }
}

void SdlDisplayHost::present() {
    if (window_ != nullptr) {
        SDL_RenderPresent(sdlRenderer_);
    }
}

Bitmap SdlDisplayHost::readPixels() {
    if (renderer_) {
        return renderer_->readPixels();
    }
    Bitmap bitmap(pixelWidth_, pixelHeight_);
    SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, bitmap.pixels.data(),
                         pixelWidth_ * 4);
    return bitmap;
}

Point SdlDisplayHost::windowToStage(double x, double y) const {
    int ww = pixelWidth_, wh = pixelHeight_;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, &ww, &wh);
    }
    if (!stage_) {
        return {x, y};
    }
    return {x * stage_->stageWidth() / std::max(1, ww), y * stage_->stageHeight() / std::max(1, wh)};
}

Point SdlDisplayHost::pixelsToStage(double x, double y) const {
    if (!stage_) {
        return {x, y};
    }
    return {x * stage_->stageWidth() / std::max(1, pixelWidth_),
            y * stage_->stageHeight() / std::max(1, pixelHeight_)};
}

bool savePng(const Bitmap& bitmap, const std::string& path) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bitmap.pixels.data()), bitmap.width,
                                           bitmap.height, 32, bitmap.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace engine
