// The parts of GameRunner that differ in the browser: the log also goes to the console, the page lays out the
// canvas and owns fullscreen, the saved game in the page's IndexedDB, the sound switch in the browser's
// storage, and the pictures are drawn by the browser's decoder.
#include "app/GameRunner.h"

#include "app/web/PageSettings.h"

#include "engine/platform/SharingService.h"
#include "engine/platform/web/BrowserSvgRasterizer.h"
#include "engine/platform/web/WebDisplayHost.h"
#include "engine/platform/web/WebSharingService.h"
#include "engine/store/web/PageStorage.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <memory>
#include <string_view>

namespace {

// Whether the page can draw with WebGL, as SDL's renderer for it does (WebGL 1).
EM_JS(int, tn_page_has_webgl, (), {
    try {
        return document.createElement('canvas').getContext('webgl') ? 1 : 0;
    } catch (error) {
        return 0;
    }
});

} // namespace

namespace app {

bool GameRunner::openPlatform() {
    // Every line also goes to the browser's console, as it stands in the log; the page has no files.
    log_.setConsole(true);
    // The saved game in the page's IndexedDB, read before the program started.
    stores_ = engine::openPageStores(log_);
    return true;
}

void GameRunner::openDisplay(engine::SdlDisplayHost::Options displayOptions) {
    // The canvas as the page lays it out (the whole page, or what ?size= asks for), in CSS pixels as SDL
    // counts a window's size; SDL draws it at the device's pixel ratio. The page's icon and title are
    // index.html's.
    if (displayOptions.width <= 0 || displayOptions.height <= 0) {
        double width = 0, height = 0;
        if (emscripten_get_element_css_size("#canvas", &width, &height) == EMSCRIPTEN_RESULT_SUCCESS &&
            width >= 1 && height >= 1) {
            displayOptions.width = static_cast<int>(std::lround(width));
            displayOptions.height = static_cast<int>(std::lround(height));
        }
    }
    // SDL draws a page at the device's pixel ratio only with WebGL: its software renderer's frame is the
    // canvas's size in CSS pixels, and would fill only part of a canvas of more pixels. Without WebGL (or
    // told to draw in software) the canvas has as many pixels as CSS pixels, and the browser scales it up.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool software = driver != nullptr && std::string_view(driver) == "software";
    displayOptions.fullDensity = !software && tn_page_has_webgl() != 0;
    display_ = std::make_unique<engine::WebDisplayHost>(displayOptions);
}

void GameRunner::openPlatformServices(engine::WallClock& wallClock) {
    settings_ = std::make_unique<PageSettings>(log_);
    // The browser's share sheet with the picture where it can share files, else the picture downloaded.
    sharing_ = std::make_unique<engine::WebSharingService>(log_, wallClock);
    pictureDrawer_ = std::make_unique<engine::BrowserSvgRasterizer>();
}

} // namespace app
