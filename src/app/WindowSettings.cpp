#include "app/WindowSettings.h"

#include "engine/core/Log.h"
#include "engine/platform/SmallFile.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string_view>

namespace app {

namespace {

std::optional<int> readInt(std::string_view text, int low, int high) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number in range: "800px" and an empty value both give none.
    if (ec != std::errc() || ptr != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

} // namespace

WindowSettings WindowSettings::parse(const std::string& text) {
    WindowSettings s;
    std::istringstream in(text);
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

WindowSettings WindowSettings::load(const std::string& path, engine::Log& log) {
    const engine::SmallFile::Read file = engine::SmallFile::read(path, engine::SmallFile::SETTINGS_LIMIT);
    if (file.outcome == engine::SmallFile::Read::Outcome::Missing) {
        return {}; // the first start, or the player deleted it to start centred again
    }
    if (!file.ok()) {
        log.diagnostic("cannot read the window settings " + path + ": " + file.error);
        return {};
    }
    return parse(file.bytes);
}

std::string WindowSettings::text() const {
    std::string out;
    if (width && height) {
        out += "width=" + std::to_string(*width) + "\nheight=" + std::to_string(*height) + "\n";
    }
    if (x && y) {
        out += "x=" + std::to_string(*x) + "\ny=" + std::to_string(*y) + "\n";
    }
    out += std::string("fullscreen=") + (fullscreen ? "1" : "0") + "\n";
    out += std::string("muted=") + (muted ? "1" : "0") + "\n";
    return out;
}

bool WindowSettings::save(const std::string& path, std::string& error) const {
    return engine::SmallFile::replace(path, text(), error);
}

WindowSettings WindowSettings::fittedTo(const std::vector<DisplayArea>& displays) const {
    if (displays.empty() || !width || !height) {
        return *this;
    }
    WindowSettings fitted = *this;
    // The display the window opens on: the one its top edge's middle lies on, as the window is placed.
    const DisplayArea* area = &displays.front();
    if (x && y) {
        const auto holdsPlace = [&](const DisplayArea& d) {
            const long middle = static_cast<long>(*x) + *width / 2;
            return middle >= d.x && middle < static_cast<long>(d.x) + d.width && *y >= d.y &&
                   static_cast<long>(*y) < static_cast<long>(d.y) + d.height;
        };
        const auto it = std::find_if(displays.begin(), displays.end(), holdsPlace);
        if (it == displays.end()) {
            fitted.x.reset();
            fitted.y.reset();
        } else {
            area = &*it;
        }
    }
    if (area->width <= 0 || area->height <= 0) {
        return fitted;
    }
    const long long w = *width, h = *height, areaW = area->width, areaH = area->height;
    if (w > areaW || h > areaH) {
        // Scaled by whichever side is the tighter fit, in whole pixels, never past the area.
        if (w * areaH <= h * areaW) {
            fitted.width = static_cast<int>(std::max(1LL, w * areaH / h));
            fitted.height = static_cast<int>(areaH);
        } else {
            fitted.width = static_cast<int>(areaW);
            fitted.height = static_cast<int>(std::max(1LL, h * areaW / w));
        }
    }
    if (fitted.x && fitted.y) {
        fitted.x = std::clamp(*fitted.x, area->x, area->x + area->width - *fitted.width);
        fitted.y = std::clamp(*fitted.y, area->y, area->y + area->height - *fitted.height);
    }
    return fitted;
}

} // namespace app
