#include "app/WindowModeLog.h"

#include "engine/core/Log.h"
#include "engine/platform/SdlDisplayHost.h"

#include <string>

namespace app {

WindowModeLog::WindowModeLog(engine::Log& log, const engine::SdlDisplayHost& display)
    : log_(log), display_(display) {}

void WindowModeLog::update() {
    const WindowState now{display_.outputWidth(), display_.outputHeight(), display_.isFullscreen()};
    if (logged_ && *logged_ == now) {
        return;
    }
    logged_ = now;
    log_.record("window " + std::to_string(now.width) + "x" + std::to_string(now.height) +
                (now.fullscreen ? " fullscreen" : " windowed"));
}

} // namespace app
