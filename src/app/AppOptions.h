#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScreenshotRequest {
    std::uint64_t frame = 0;
    std::string path;
};

// What the command line asks of the program.
struct AppOptions {
    bool headless = false;
    int width = 0; // window pixels; 0: the default for the mode
    int height = 0;
    std::uint64_t frames = 0; // exit after this many logic frames; 0: run until closed
    std::optional<std::uint64_t> seed;
    std::string saveDir;
    std::string inputFile;
    std::vector<ScreenshotRequest> screenshots;
    std::string logFile;
    std::string recordFile; // write a replay of the run here
    int rasterThreads = 0;  // 0: one per core
    // The pictures drawn at start-up reported finished in an order shuffled by this seed, not the order
    // they finished in (a check that nothing depends on that order).
    std::optional<std::uint64_t> rasterShuffle;
    std::string contactSheet;       // write the pictures' contact sheet here and exit
    std::string contactSheetFolder; // only pictures whose folder starts with this
    double contactSheetScale = 1;
    bool autoplay = false;
    bool showHelp = false;
    bool showVersion = false; // print the program's name and version and exit

    // Reads the arguments after the program name; throws std::invalid_argument with a message for the user.
    static AppOptions parse(const std::vector<std::string>& args);
    static const char* usage();
};

} // namespace app
