#pragma once

#include <optional>
#include <string>

namespace app {

// The window as the player left it, kept in a small file of its own beside the saved game ("window.ini"),
// never among the saved game's values. One `name=value` per line: width, height, x, y, fullscreen (0 or 1).
// The sound switch of the main menu is kept in the same file (muted, 0 or 1).
struct WindowSettings {
    static constexpr const char* FILE_NAME = "window.ini";

    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> x;
    std::optional<int> y;
    bool fullscreen = false;
    bool muted = false;

    // Reads the file; a missing or damaged file, or a value out of range, leaves those fields unset.
    static WindowSettings load(const std::string& path);
    // Writes the file through a temporary file renamed into place; returns false when it cannot.
    bool save(const std::string& path) const;
};

} // namespace app
