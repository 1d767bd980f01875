#include "app/WindowSettings.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string_view>

namespace app {

namespace {

std::optional<int> readInt(std::string_view text, int low, int high) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

} // namespace

WindowSettings WindowSettings::load(const std::string& path) {
    WindowSettings s;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            continue;
        }
        const std::string_view name(line.data(), eq);
        const std::string_view value(line.data() + eq + 1, line.size() - eq - 1);
        if (name == "width") {
            s.width = readInt(value, 160, 16384);
        } else if (name == "height") {
            s.height = readInt(value, 160, 16384);
        } else if (name == "x") {
            s.x = readInt(value, -32768, 32767);
        } else if (name == "y") {
            s.y = readInt(value, -32768, 32767);
        } else if (name == "fullscreen") {
            s.fullscreen = readInt(value, 0, 1).value_or(0) == 1;
        } else if (name == "muted") {
            s.muted = readInt(value, 0, 1).value_or(0) == 1;
        }
    }
    if (!s.width || !s.height) {
        s.width.reset();
        s.height.reset();
    }
    if (!s.x || !s.y) {
        s.x.reset();
        s.y.reset();
    }
    return s;
}

bool WindowSettings::save(const std::string& path) const {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (width && height) {
            out << "width=" << *width << "\nheight=" << *height << "\n";
        }
        if (x && y) {
            out << "x=" << *x << "\ny=" << *y << "\n";
        }
        out << "fullscreen=" << (fullscreen ? 1 : 0) << "\n";
        out << "muted=" << (muted ? 1 : 0) << "\n";
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace app
