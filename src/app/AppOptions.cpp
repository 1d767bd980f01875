#include "app/AppOptions.h"

#include <charconv>
#include <stdexcept>

namespace app {

namespace {

// Takes decimal digits and nothing else: from_chars skips no spaces and accepts no plus sign, nor
// a minus for an unsigned type. A number too large for 64 bits sets ec, and comparing ptr with end
// refuses trailing text, so "12px" fails although 12 was read.
std::uint64_t parseCount(const std::string& option, const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) {
        throw std::invalid_argument(option + ": expected a whole number, got \"" + text + "\"");
    }
    return value;
}

} // namespace

const char* AppOptions::usage() {
    return "usage: tumbloq-ninja [options]\n"
           "  --headless            run without a window, sound or real clock, as fast as possible\n"
           "  --autoplay            the game plays by itself\n"
           "  --size WxH            window size in pixels (headless default 640x960)\n"
           "  --frames N            exit after N logic frames (1/60 s each)\n"
           "  --seed N              seed of the random source\n"
           "  --save-dir DIR        folder of the saved game (default: the user's data folder)\n"
           "  --input FILE          input script: FRAME PHASE X Y [ID], FRAME key [NAME], FRAME pause "
           "SECONDS\n"
           "  --screenshot N:FILE   write the window's pixels after logic frame N as PNG (repeatable)\n"
           "  --log FILE            write the run's log to FILE\n"
           "  --record FILE         write every touch, key, wheel and pause as an input script (a replay)\n"
           "  --raster-threads N    threads drawing the pictures at start-up (default: one per core)\n"
           "  --raster-shuffle SEED the pictures drawn at start-up taken in an order shuffled by SEED\n"
           "  --contact-sheet FILE  write every picture at its nominal size on a checkerboard and exit\n"
           "  --contact-sheet-folder PREFIX   only the pictures of folders starting with PREFIX\n"
           "  --contact-sheet-scale N         draw the pictures N times their nominal size (1 to 4)\n"
           "  --version             print the program's name and version and exit\n"
           "  --help                show this text\n";
}

AppOptions AppOptions::parse(const std::vector<std::string>& args) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw std::invalid_argument(a + " needs a value");
            }
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--help" || a == "-h") {
            o.showHelp = true;
        } else if (a == "--version") {
            o.showVersion = true;
        } else if (a == "--size") {
            const std::string& v = value();
            const auto x = v.find('x');
            if (x == std::string::npos) {
                throw std::invalid_argument("--size: expected WxH, got \"" + v + "\"");
            }
            const std::uint64_t w = parseCount("--size", v.substr(0, x));
            const std::uint64_t h = parseCount("--size", v.substr(x + 1));
            if (w < 16 || h < 16 || w > 8192 || h > 8192) {
                throw std::invalid_argument("--size: each side must be between 16 and 8192 pixels");
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--frames") {
            o.frames = parseCount(a, value());
        } else if (a == "--seed") {
            o.seed = parseCount(a, value());
        } else if (a == "--save-dir") {
            o.saveDir = value();
        } else if (a == "--input") {
            o.inputFile = value();
        } else if (a == "--screenshot") {
            const std::string& v = value();
            const auto colon = v.find(':');
            if (colon == std::string::npos || colon + 1 >= v.size()) {
                throw std::invalid_argument("--screenshot: expected N:FILE.png, got \"" + v + "\"");
            }
            o.screenshots.push_back({parseCount(a, v.substr(0, colon)), v.substr(colon + 1)});
        } else if (a == "--log") {
            o.logFile = value();
        } else if (a == "--record") {
            o.recordFile = value();
        } else if (a == "--contact-sheet") {
            o.contactSheet = value();
        } else if (a == "--contact-sheet-folder") {
            o.contactSheetFolder = value();
        } else if (a == "--contact-sheet-scale") {
            const std::uint64_t n = parseCount(a, value());
            if (n < 1 || n > 4) {
                throw std::invalid_argument("--contact-sheet-scale: between 1 and 4");
            }
            o.contactSheetScale = static_cast<double>(n);
        } else if (a == "--raster-threads") {
            const std::uint64_t n = parseCount(a, value());
            if (n < 1 || n > 64) {
                throw std::invalid_argument("--raster-threads: between 1 and 64");
            }
            o.rasterThreads = static_cast<int>(n);
        } else if (a == "--raster-shuffle") {
            o.rasterShuffle = parseCount(a, value());
        } else {
            throw std::invalid_argument("unknown option \"" + a + "\"");
        }
    }
    return o;
}

} // namespace app
