#include "app/WindowIcon.h"

#include "engine/platform/SvgRasterizer.h"
#include "engine/render/SdlHandles.h"
#include "icon/AppIcon.h"

#include <stdexcept>
#include <string>

namespace app {

void setWindowIcon(SDL_Window* window, engine::Log& log) {
    engine::Bitmap bitmap;
    try {
        // The icon picture is square, 64 units a side.
        constexpr double ICON_UNITS = 64;
        bitmap =
            engine::RsvgRasterizer().rasterize(icon::AppIconSvg, ICON_UNITS, ICON_UNITS, WINDOW_ICON_PIXELS,
                                               WINDOW_ICON_PIXELS, WINDOW_ICON_PIXELS / ICON_UNITS, 0, 0);
    } catch (const std::runtime_error& e) {
        log.diagnostic(std::string("the window's icon cannot be drawn: ") + e.what());
        return;
    }
    const engine::SdlOwned<SDL_Surface> surface{SDL_CreateRGBSurfaceWithFormatFrom(
        bitmap.pixels.data(), bitmap.width, bitmap.height, 32, bitmap.width * 4, SDL_PIXELFORMAT_RGBA32)};
    if (!surface) {
        log.diagnostic(std::string("the window's icon cannot be made: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface.get()); // SDL copies the pixels
}

} // namespace app
