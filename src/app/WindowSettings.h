#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Log;
}

namespace app {

// The window as the player left it, kept in a small file of its own beside the saved game ("window.ini"),
// never among the saved game's values. One `name=value` per line: width, height, x, y, fullscreen (0 or 1).
// The sound switch of the main menu is kept in the same file (muted, 0 or 1).
struct WindowSettings {
    static constexpr const char* FILE_NAME = "window.ini";

    // The part of a display that windows may use (without panels and docks), in desktop coordinates.
    struct DisplayArea {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> x;
    std::optional<int> y;
    bool fullscreen = false;
    bool muted = false;

    // Reads the file; a missing or damaged file, or a value out of range, leaves those fields unset. Only a
    // regular file of at most SmallFile::SETTINGS_LIMIT is read: anything else at the path is one
    // diagnostic and the window starts as if there were no file.
    static WindowSettings load(const std::string& path, engine::Log& log);
    // The settings from the file's text, and the text that reads back as them.
    static WindowSettings parse(const std::string& text);
    std::string text() const;
    // Replaces the file whole (SmallFile::replace); false with the reason in `error` when it cannot.
    bool save(const std::string& path, std::string& error) const;

    // The window these settings open fitted to the usable area of the display it opens on (`displays`
    // in SDL's order; the first is where a window without a place opens): a size larger than that area is
    // scaled down to fit it, keeping its shape, and a place is moved just far enough that the whole window
    // lies on that display. A place on no display is dropped (the window opens centred on the first).
    // Without displays nothing changes.
    WindowSettings fittedTo(const std::vector<DisplayArea>& displays) const;

    bool operator==(const WindowSettings&) const = default;
};

} // namespace app
