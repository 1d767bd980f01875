#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(Log, AMessageWithLineBreaksStaysOneLineStartingWithItsFrame) {
    const fs::path file = fs::temp_directory_path() / ("tn-log-" + std::to_string(::getpid()) + ".log");
    {
        // The inner block ends the log's life before the file is read and removed.
        engine::Log log;
        log.setKeepLines(true);
        ASSERT_TRUE(log.openFile(file.string()));
        log.diagnostic("cannot save: database disk image is malformed\nrow 3 missing\r\nend");
        log.record("screen ScreenArena");
        EXPECT_EQ(
            log.lines().at(0),
            "frame 0 diagnostic cannot save: database disk image is malformed\\nrow 3 missing\\r\\nend");
    }
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    fs::remove(file);
    // Two entries must give two lines; breaks written raw would split the first into three and
    // make it four.
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.starts_with("frame 0 ")) << line;
    }
    EXPECT_EQ(lines[1], "frame 0 screen ScreenArena");
}

} // namespace

namespace {

// A page's console: records and expected diagnostics on standard output, diagnostics on standard error, each
// as the log has it and once.
TEST(Log, TheConsoleGetsEveryLineAsTheLogHasIt) {
    engine::FrameClock frames;
    engine::Log log(&frames);
    log.setConsole(true);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    log.record("screen ScreenMainMenue");
    log.expectedDiagnostic("sound: no audio device");
    log.diagnostic("cannot open U\nin the browser");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "frame 0 screen ScreenMainMenue\nframe 0 diagnostic sound: no audio device\n");
    EXPECT_EQ(err, "frame 0 diagnostic cannot open U\\nin the browser\n");
}

} // namespace
