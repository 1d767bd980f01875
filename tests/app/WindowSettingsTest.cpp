#include "app/WindowSettings.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using app::WindowSettings;
using Area = app::WindowSettings::DisplayArea;

namespace {

WindowSettings placed(std::optional<int> w, std::optional<int> h, std::optional<int> x,
                      std::optional<int> y) {
    WindowSettings s;
    s.width = w;
    s.height = h;
    s.x = x;
    s.y = y;
    return s;
}

TEST(WindowSettings, ASizeIsFittedToTheDisplayTheWindowOpensOnKeepingItsShape) {
    // A laptop's 1920x1080 with a panel of 40 at the bottom, and a portrait monitor to its right.
    const std::vector<Area> displays = {{0, 0, 1920, 1040}, {1920, 0, 1080, 1880}};
    struct Case {
        const char* what;
        WindowSettings saved;
        WindowSettings opened;
    };
    const Case cases[] = {
        {"fits as it is", placed(540, 960, 100, 50), placed(540, 960, 100, 50)},
        {"too high: scaled to the usable height", placed(1000, 2000, std::nullopt, std::nullopt),
         placed(520, 1040, std::nullopt, std::nullopt)},
        {"huge and square", placed(16384, 16384, std::nullopt, std::nullopt),
         placed(1040, 1040, std::nullopt, std::nullopt)},
        {"too wide for the display", placed(4000, 1000, std::nullopt, std::nullopt),
         placed(1920, 480, std::nullopt, std::nullopt)},
        {"too high for the laptop, fits the portrait monitor", placed(1000, 1800, 2000, 20),
         placed(1000, 1800, 2000, 20)},
        {"too high for the portrait monitor too", placed(1000, 2000, 2000, 20), placed(940, 1880, 2000, 0)},
        {"hanging over the bottom edge: moved up", placed(540, 960, 100, 900), placed(540, 960, 100, 80)},
        {"hanging over the left edge of the monitor", placed(900, 900, 1600, 0), placed(900, 900, 1920, 0)},
        {"on a display that is gone: centred on the first", placed(540, 960, 5000, 5000),
         placed(540, 960, std::nullopt, std::nullopt)},
        {"no size saved: nothing to fit", placed(std::nullopt, std::nullopt, 100, 50),
         placed(std::nullopt, std::nullopt, 100, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowSettings fitted = c.saved.fittedTo(displays);
        EXPECT_EQ(fitted.width, c.opened.width);
        EXPECT_EQ(fitted.height, c.opened.height);
        EXPECT_EQ(fitted.x, c.opened.x);
        EXPECT_EQ(fitted.y, c.opened.y);
    }
    EXPECT_EQ(placed(16384, 16384, 1, 2).fittedTo({}), placed(16384, 16384, 1, 2));
}

TEST(WindowSettings, OnlyASmallRegularFileIsReadAndItsTextReadsBackAsItself) {
    const fs::path dir = fs::temp_directory_path() / ("tn-window-ini-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / WindowSettings::FILE_NAME;
    engine::Log log;
    log.setKeepLines(true);

    EXPECT_EQ(WindowSettings::load(file.string(), log), WindowSettings{}); // none yet: nothing said
    std::ofstream(file) << "width=500\nheight=900\nx=-20\ny=40\nfullscreen=1\n";
    const WindowSettings read = WindowSettings::load(file.string(), log);
    EXPECT_EQ(read, [] {
        WindowSettings s = placed(500, 900, -20, 40);
        s.fullscreen = true;
        return s;
    }());
    EXPECT_EQ(WindowSettings::parse(read.text()), read);
    EXPECT_TRUE(log.lines().empty());

    // Whatever else is there, the window starts as if there were no file, at once.
    const std::pair<const char*, void (*)(const fs::path&)> others[] = {
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a file of 1 MB",
         [](const fs::path& p) { std::ofstream(p) << "width=500\n"
                                                  << std::string(1 << 20, '\n'); }},
    };
    for (const auto& [what, make] : others) {
        SCOPED_TRACE(what);
        fs::remove_all(file);
        make(file);
        const std::size_t before = log.lines().size();
        EXPECT_EQ(WindowSettings::load(file.string(), log), WindowSettings{});
        ASSERT_EQ(log.lines().size(), before + 1);
        EXPECT_NE(
            log.lines().back().find("diagnostic cannot read the window settings " + file.string() + ": "),
            std::string::npos)
            << log.lines().back();
    }
    fs::remove_all(dir);
}

} // namespace
