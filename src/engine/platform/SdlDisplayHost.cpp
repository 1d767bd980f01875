#include "engine/platform/SdlDisplayHost.h"
#include "engine/platform/GraphicsDevice.h"

#include "engine/render/TextureMemory.h"
#include "engine/render/Viewport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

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

// The stage is laid out for a portrait screen: a window wider than 3:4 lends it only a 3:4 part of its
// height (the rest becomes bars at the sides).
void narrowToPortrait(int& w, int h) {
    const int widest = static_cast<int>(std::lround(h * 3.0 / 4.0));
    w = std::max(1, std::min(w, widest));
}

// The OpenGL implementation behind an OpenGL renderer of SDL (its GL_RENDERER string, whose context SDL
// has just made current); empty for any other renderer.
std::string openGlRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::strncmp(info.name, "opengl", 6) != 0) { // "opengl", "opengles2", "opengles"
        return {};
    }
    constexpr unsigned GL_RENDERER = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(GL_RENDERER) : nullptr;
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

} // namespace

SdlDisplayHost::SdlDisplayHost(const Options& options) : headless_(options.headless) {
    TextureMemory::install();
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
        // The layout of a desktop window's frame (X11 and Wayland give 0xXXRRGGBB words), so that a headless
        // run draws as a window does, and the pictures' textures share the rasterizer's own layout.
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
        if (surface_ == nullptr) {
            throw std::runtime_error(std::string("cannot make the offscreen surface: ") + SDL_GetError());
        }
        sdlRenderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
        }
        if (w <= 0 || h <= 0) {
            fitToDisplay(w, h);
        }
        int x = options.x.value_or(SDL_WINDOWPOS_CENTERED);
        int y = options.y.value_or(SDL_WINDOWPOS_CENTERED);
        if (options.x && options.y) {
            // A place remembered on a screen that is gone (another monitor) would hide the window.
            bool onSomeDisplay = false;
            for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
                SDL_Rect bounds;
                if (SDL_GetDisplayUsableBounds(i, &bounds) == 0 && x + w / 2 >= bounds.x &&
                    x + w / 2 < bounds.x + bounds.w && y >= bounds.y && y < bounds.y + bounds.h) {
                    onSomeDisplay = true;
                }
            }
            if (!onSomeDisplay) {
                x = y = SDL_WINDOWPOS_CENTERED;
            }
        }
        window_.reset(SDL_CreateWindow(options.title.c_str(), x, y, w, h,
                                       SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE |
                                           (options.fullDensity ? SDL_WINDOW_ALLOW_HIGHDPI : 0)));
        if (window_ == nullptr) {
            throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
        }
        SDL_SetWindowMinimumSize(window_.get(), 180, 320);
        // The software renderer draws into the window's surface. On X11, SDL would otherwise put that
        // surface into an OpenGL texture and draw it with OpenGL on every present, which without a GPU is
        // Mesa's software rasterizer (35 ms a present at 1080x1920 here); the window's own shared-memory
        // image is one copy. Only the software renderer uses the window's surface;
        // SDL_FRAMEBUFFER_ACCELERATION in the environment still decides.
        if (const char* driver = SDL_GetCurrentVideoDriver();
            driver != nullptr && std::strcmp(driver, "x11") == 0) {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        // A renderer the player named (SDL_RENDER_DRIVER) is SDL's to find. Otherwise OpenGL is not even
        // tried on a computer without a graphics device: opening it would load the software rasterizer,
        // and its memory and threads would stay.
        const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const bool driverAsked = asked != nullptr && *asked != '\0';
        if (!driverAsked && !GraphicsDevice::mayBePresent()) {
            rendererChoice_ = "software: no graphics device";
        } else {
            sdlRenderer_.reset(
                SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
            if (const std::string gl = openGlRendererOf(sdlRenderer_.get());
                !driverAsked && GraphicsDevice::isSoftwareRasterizer(gl)) {
                sdlRenderer_.reset();
                rendererChoice_ = "software: OpenGL draws on the processor (" + gl + ")";
            }
        }
        vsync_ = sdlRenderer_ != nullptr;
        if (sdlRenderer_ == nullptr) {
            sdlRenderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        }
    }
    if (sdlRenderer_ == nullptr) {
        throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    }
    if (rendererChoice_.empty()) {
        SDL_RendererInfo info;
        rendererChoice_ = SDL_GetRendererInfo(sdlRenderer_.get(), &info) == 0 ? info.name : "unknown";
    }
    SDL_GetRendererOutputSize(sdlRenderer_.get(), &pixelWidth_, &pixelHeight_);
    narrowToPortrait(pixelWidth_, pixelHeight_);
    windowed_ = placement();
    if (options.fullscreen) {
        setFullscreen(true);
    }
}

SdlDisplayHost::~SdlDisplayHost() {
    if (handCursor_ != nullptr) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        handCursor_.reset();
    }
    // What draws goes before what it draws with: the stage and the renderer with their textures, then SDL's
    // renderer, then the window and the surface it drew into.
    stage_.reset();
    renderer_.reset();
    if (texturesExpected_) {
        TextureMemory::finish();
    }
    sdlRenderer_.reset();
    window_.reset();
    surface_.reset();
    SDL_QuitSubSystem(headless_ ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS));
}

Stage& SdlDisplayHost::createStage(double logicalWidth, double logicalHeight) {
    if (!stage_) {
        // Headless, the frame is the surface in memory; a window's renderer finds its own.
        renderer_ =
            std::make_unique<SdlRenderer>(sdlRenderer_.get(), logicalWidth, logicalHeight, surface_.get());
        stage_ = std::make_shared<Stage>(logicalWidth, logicalHeight);
    }
    return *stage_;
}

void SdlDisplayHost::expectTextures(std::size_t bytes) {
    if (renderer_) {
        renderer_->expectTextures(bytes);
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdlRenderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        TextureMemory::prepare(bytes, TextureMemory::HELPERS);
        texturesExpected_ = true;
    }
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
        SDL_SetRenderDrawColor(sdlRenderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(sdlRenderer_.get());
    }
}

void SdlDisplayHost::present() {
    if (window_ != nullptr) {
        SDL_RenderPresent(sdlRenderer_.get());
    }
}

Bitmap SdlDisplayHost::readPixels() {
    if (renderer_) {
        return renderer_->readPixels();
    }
    Bitmap bitmap(outputWidth(), outputHeight());
    SDL_RenderReadPixels(sdlRenderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, bitmap.pixels.data(),
                         bitmap.width * 4);
    return bitmap;
}

int SdlDisplayHost::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_.get(), &w, &h);
    return w;
}

int SdlDisplayHost::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_.get(), &w, &h);
    return h;
}

Point SdlDisplayHost::windowToStage(double x, double y) const {
    const int ow = outputWidth(), oh = outputHeight();
    int ww = ow, wh = oh;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_.get(), &ww, &wh);
    }
    if (!stage_) {
        return {x, y};
    }
    // Window points to drawable pixels (they differ on high-density screens), then through the letterbox.
    const double px = x * ow / std::max(1, ww), py = y * oh / std::max(1, wh);
    const Viewport v = Viewport::fit(ow, oh, stage_->stageWidth(), stage_->stageHeight());
    return {v.toLogicalX(px), v.toLogicalY(py)};
}

void SdlDisplayHost::setFullscreen(bool fullscreen) {
    if (fullscreen == isFullscreen()) {
        return;
    }
    if (window_ != nullptr) {
        if (fullscreen) {
            windowed_ = placement();
        }
        if (SDL_SetWindowFullscreen(window_.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            return;
        }
        if (!fullscreen) {
            SDL_SetWindowSize(window_.get(), windowed_.width, windowed_.height);
            SDL_SetWindowPosition(window_.get(), windowed_.x, windowed_.y);
        }
    }
    fullscreen_ = fullscreen;
}

SdlDisplayHost::Placement SdlDisplayHost::placement() const {
    if (window_ == nullptr) {
        return {0, 0, outputWidth(), outputHeight(), fullscreen_};
    }
    if (isFullscreen()) {
        Placement p = windowed_;
        p.fullscreen = true;
        return p;
    }
    Placement p;
    SDL_GetWindowPosition(window_.get(), &p.x, &p.y);
    // The position is the inside of the window, but a window is placed by its frame: without the frame's
    // edges it would creep down by its title bar on every start.
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(window_.get(), &top, &left, nullptr, nullptr) == 0) {
        p.x -= left;
        p.y -= top;
    }
    SDL_GetWindowSize(window_.get(), &p.width, &p.height);
    p.fullscreen = false;
    return p;
}

bool SdlDisplayHost::isFullscreen() const {
    return fullscreen_ ||
           (window_ != nullptr && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0);
}

bool SdlDisplayHost::isMinimized() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_MINIMIZED) != 0;
}

bool SdlDisplayHost::isHidden() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_HIDDEN) != 0;
}

void SdlDisplayHost::setHandCursor(bool hand) {
    if (window_ == nullptr || hand == handShown_) {
        return;
    }
    if (hand && handCursor_ == nullptr) {
        handCursor_.reset(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND));
    }
    SDL_SetCursor(hand && handCursor_ != nullptr ? handCursor_.get() : SDL_GetDefaultCursor());
    handShown_ = hand;
}

int SdlDisplayHost::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = window_ != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(window_.get())) : 0;
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 60;
}

Point SdlDisplayHost::pixelsToStage(double x, double y) const {
    if (!stage_) {
        return {x, y};
    }
    return {x * stage_->stageWidth() / std::max(1, pixelWidth_),
            y * stage_->stageHeight() / std::max(1, pixelHeight_)};
}

} // namespace engine
