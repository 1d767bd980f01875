// window.ini is the player's to edit (or anyone's who can write the save folder): any bytes load into
// settings within range, save, and load again as the same settings; fitted to the displays, the window lies
// on one of them.
#include "app/WindowSettings.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path& folder() {
    static const fs::path path = [] {
        // In memory where there is a tmpfs: every save syncs its file, which a disk makes slow.
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path p = base / ("fuzz-window-settings-" + std::to_string(::getpid()));
        fs::create_directories(p);
        static fs::path removed;
        removed = p;
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(removed, ignored);
        });
        return p;
    }();
    return path;
}

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = (folder() / "window.ini").string();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::Log log;
    const app::WindowSettings first = app::WindowSettings::load(file, log);
    check(first.width.has_value() == first.height.has_value() && first.x.has_value() == first.y.has_value());
    std::string error;
    check(first.save(file, error));
    const app::WindowSettings second = app::WindowSettings::load(file, log);
    check(second == first);

    // A laptop's screen with its panel and a portrait monitor beside it.
    const std::vector<app::WindowSettings::DisplayArea> displays = {{0, 0, 1920, 1040},
                                                                    {1920, 0, 1080, 1880}};
    const app::WindowSettings fitted = first.fittedTo(displays);
    if (fitted.width) {
        check(*fitted.width >= 1 && *fitted.height >= 1);
        if (fitted.x) {
            bool onADisplay = false;
            for (const auto& d : displays) {
                onADisplay = onADisplay || (*fitted.x >= d.x && *fitted.x + *fitted.width <= d.x + d.width &&
                                            *fitted.y >= d.y && *fitted.y + *fitted.height <= d.y + d.height);
            }
            check(onADisplay);
        } else {
            check(*fitted.width <= displays[0].width && *fitted.height <= displays[0].height);
        }
        // The shape is kept: one side was scaled to fit and the other rounded down by less than a pixel.
        const long long w = *first.width, h = *first.height, fw = *fitted.width, fh = *fitted.height;
        check(std::llabs(fw * h - fh * w) <= std::max(w, h));
    }
    check(fitted.fullscreen == first.fullscreen);
    return 0;
}
