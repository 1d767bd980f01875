// The parts of GameRunner that differ in the browser: the log also goes to the console, the page lays out the
// canvas and owns fullscreen, the saved game is kept in memory for now, the sound switch in the browser's
// storage, and the pictures are drawn by the browser's decoder.
#include "app/GameRunner.h"

#include "app/web/PageSettings.h"

#include "engine/platform/SharingService.h"
#include "engine/platform/web/BrowserSvgRasterizer.h"
#include "engine/platform/web/WebDisplayHost.h"
#include "engine/store/MemoryStoreProvider.h"

#include <emscripten/html5.h>

#include <cmath>
#include <memory>

namespace app {

bool GameRunner::openPlatform() {
    // Every line also goes to the browser's console, as it stands in the log; the page has no files.
    log_.setConsole(true);
    stores_ = std::make_unique<engine::MemoryStoreProvider>(&log_);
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
    display_ = std::make_unique<engine::WebDisplayHost>(displayOptions);
}

void GameRunner::openPlatformServices(engine::WallClock& /*wallClock*/) {
    settings_ = std::make_unique<PageSettings>(log_);
    // No share sheet on the page yet: the game says that sharing is not offered here.
    sharing_.reset();
    pictureDrawer_ = std::make_unique<engine::BrowserSvgRasterizer>();
}

} // namespace app
