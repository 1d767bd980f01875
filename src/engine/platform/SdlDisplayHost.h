#pragma once

#include "engine/platform/DisplayHost.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

namespace engine {

// The program's window and its SDL renderer. Headless: no window at all, the software renderer draws into
// a surface in memory.
//
// The window can be resized and made fullscreen; the stage keeps the size it was laid out for at start
// (pixelWidth × pixelHeight, the window's first size, narrowed to a portrait shape no wider than 3:4) and is
// drawn at the largest scale that fits the window, centred, with bars at two sides.
class SdlDisplayHost : public DisplayHost {
public:
    struct Options {
        bool headless = false;
        int width = 0;  // window pixels; 0: headless 640, else fitted to the display
        int height = 0; // likewise 960
        std::string title = "Tumbloq Ninja";
        // Where the window was last time (a window run only); none: centred.
        std::optional<int> x = std::nullopt;
        std::optional<int> y = std::nullopt;
        bool fullscreen = false;
        // Drawn at the screen's full pixel density where it has more pixels than points (a high-density
        // screen); off, the window's points are its pixels and the system scales them up.
        bool fullDensity = true;
    };
    // The size and mode of the window as the player left it.
    struct Placement {
        int x = 0;
        int y = 0;
        int width = 0; // the windowed size, also while fullscreen
        int height = 0;
        bool fullscreen = false;
    };
    // Initialises SDL video and opens the window; throws std::runtime_error when that fails.
    explicit SdlDisplayHost(const Options& options);
    ~SdlDisplayHost() override;

    int pixelWidth() const override { return pixelWidth_; }
    int pixelHeight() const override { return pixelHeight_; }
    Stage& createStage(double logicalWidth, double logicalHeight) override;
    Stage* stage() override { return stage_.get(); }
    Renderer& renderer() override;
    // On the software renderer the memory is brought in by TextureMemory's helpers, also before the stage
    // exists.
    void expectTextures(std::size_t bytes) override;

    // The window; none when headless.
    SDL_Window* window() const { return window_.get(); }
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
    // Which of SDL's renderers draws, by its name, and why the software one where OpenGL was passed over
    // ("software: no graphics device").
    const std::string& rendererChoice() const { return rendererChoice_; }

    // The size drawn into now, in pixels (the window's drawable size; headless the surface).
    int outputWidth() const;
    int outputHeight() const;
    // Fullscreen on the desktop's own resolution, or back to the window. Headless only the mode changes.
    virtual void setFullscreen(bool fullscreen);
    // Fullscreen by the player's key or by the window manager.
    virtual bool isFullscreen() const;
    // The window's windowed size and position and its mode, for the next start.
    Placement placement() const;
    // The window is minimized or hidden: nothing of it can be seen.
    bool isMinimized() const;
    bool isHidden() const;
    // The pointer shows a hand (over something that can be pressed) or the usual arrow.
    void setHandCursor(bool hand);
    // The display's refresh rate in Hz (60 where it is not known).
    int refreshRate() const;

private:
    bool headless_;
    // Let go by the destructor in the order SDL needs (see there), not by the order of the members.
    SdlOwned<SDL_Window> window_;
    SdlOwned<SDL_Surface> surface_;
    SdlOwned<SDL_Renderer> sdlRenderer_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::shared_ptr<Stage> stage_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    bool vsync_ = false;
    std::string rendererChoice_;
    bool fullscreen_ = false;
    Placement windowed_; // the windowed size and place, kept while fullscreen
    SdlOwned<SDL_Cursor> handCursor_;
    bool handShown_ = false;
    bool texturesExpected_ = false; // a preparation of TextureMemory begun before the renderer existed
};

} // namespace engine
