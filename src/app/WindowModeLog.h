#pragma once

#include <optional>

namespace engine {
class Log;
class SdlDisplayHost;
} // namespace engine

namespace app {

// Writes the log's "window WxH windowed|fullscreen" line: the size drawn into and the window's mode, the
// first time it is asked and again whenever either changed (the player's key, the window manager).
class WindowModeLog {
public:
    WindowModeLog(engine::Log& log, const engine::SdlDisplayHost& display);

    // Logs the window's size and mode if they changed since the last line.
    void update();

private:
    struct WindowState {
        int width = 0;
        int height = 0;
        bool fullscreen = false;
        bool operator==(const WindowState&) const = default;
    };

    engine::Log& log_;
    const engine::SdlDisplayHost& display_;
    std::optional<WindowState> logged_;
};

} // namespace app
