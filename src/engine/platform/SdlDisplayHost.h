#pragma once

#include "engine/platform/DisplayHost.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace engine {

// The program's window and its SDL renderer. Headless: no window at all, the software renderer draws into
// a surface in memory.
class SdlDisplayHost : public DisplayHost {
public:
    struct Options {
        bool headless = false;
        int width = 0;  // window pixels; 0: headless 640, else fitted to the display
        int height = 0; // likewise 960
        std::string title = "Tumbloq Ninja";
    };
    // Initialises SDL video and opens the window; throws std::runtime_error when that fails.
    explicit SdlDisplayHost(const Options& options);
    ~SdlDisplayHost() override;

    int pixelWidth() const override { return pixelWidth_; }
    int pixelHeight() const override { return pixelHeight_; }
    Stage& createStage(double logicalWidth, double logicalHeight) override;
    Stage* stage() override { return stage_.get(); }
    Renderer& renderer() override;

    // The window; none when headless.
    SDL_Window* window() const { return window_; }
    // Draws the stage (if any) into the back buffer without showing it.
    void drawFrame();
    void present();
    // The pixels of the last drawn frame.
    Bitmap readPixels();
    // Turns a position in window coordinates (points, as SDL reports the mouse) into stage units.
    Point windowToStage(double x, double y) const;
    // Turns a position in window pixels into stage units.
    Point pixelsToStage(double x, double y) const;
    bool vsync() const { return vsync_; }

private:
    bool headless_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::shared_ptr<Stage> stage_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool vsync_ = false;
};

// Writes a bitmap as a PNG file; returns false when it cannot.
bool savePng(const Bitmap& bitmap, const std::string& path);

} // namespace engine
