#include "app/ReplayRecorder.h"
#include "engine/core/Log.h"
#include "engine/platform/InputScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
using app::ReplayRecorder;
using engine::InputScript;
using Kind = engine::InputScriptEntry::Kind;

namespace {

class ReplayRecorderTest : public ::testing::Test {
protected:
    ReplayRecorderTest() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ReplayRecorderTest() override { fs::remove_all(dir); }

    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // What bash makes of the word, as a player pasting the header's command would get it.
    std::string bashReads(const std::string& word) const {
        std::ofstream(dir / "echo.sh") << "printf %s " << word << "\n";
        const std::string command = "bash " + (dir / "echo.sh").string() + " > " + (dir / "echoed").string();
        EXPECT_EQ(std::system(command.c_str()), 0) << word;
        return contents(dir / "echoed");
    }

    fs::path dir =
        fs::temp_directory_path() / ("tn-replay-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(ReplayRecorderTest, TheHeaderStaysCommentsAndItsCommandGivesBackAnyPath) {
    const std::string paths[] = {
        "/tmp/replay.txt",  "my replay.txt",
        "it's.txt",         "line\nbreak\n9 key escape",
        "tab\tand\rcr",     "$HOME `id` \\ \"q\" *",
        "Spielstand-ü.txt", "-dash",
        "\x01\x7f",         "",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::string header = ReplayRecorder::headerText(path, 7, 640, 960, "0.1\nversion");
        EXPECT_TRUE(InputScript::parse(header).entries().empty());
        std::istringstream lines(header);
        int count = 0;
        std::string playLine;
        for (std::string line; std::getline(lines, line); ++count) {
            EXPECT_EQ(line.rfind("# ", 0), 0u) << line;
            if (line.rfind("# play it again: ", 0) == 0) {
                playLine = line;
            }
        }
        EXPECT_EQ(count, 5);
        const std::string word = ReplayRecorder::shellWord(path);
        EXPECT_NE(playLine.find(" --input " + word + " --seed 7 --size 640x960"), std::string::npos)
            << playLine;
        EXPECT_EQ(bashReads(word), path);
    }
}

TEST_F(ReplayRecorderTest, EveryLineReadsBackWithinTheScriptsLimits) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double INF = std::numeric_limits<double>::infinity();
    const std::string text =
        ReplayRecorder::touchLine(12, engine::TouchPhase::Began, 320.25, -0.0, 3) + "\n" +
        ReplayRecorder::touchLine(2'000'000'000'000ULL, engine::TouchPhase::Moved, 1e9, -INF, 5000) + "\n" +
        ReplayRecorder::touchLine(13, engine::TouchPhase::Ended, NaN, 1e-310, -4) + "\n" +
        ReplayRecorder::pauseLine(20, 3 * 24 * 3600.0) + "\n" + ReplayRecorder::pauseLine(21, NaN) + "\n" +
        ReplayRecorder::pauseLine(22, -1) + "\n" + ReplayRecorder::pauseLine(23, 0.125) + "\n" +
        ReplayRecorder::keyLine(24, "escape") + "\n";
    const std::vector<engine::InputScriptEntry> e = InputScript::parse(text, "replay").entries();
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0].kind, Kind::Began);
    EXPECT_EQ(e[0].x, 320.25);
    EXPECT_EQ(e[0].id, 3);
    EXPECT_EQ(e[1].kind, Kind::Ended); // frame order: the clamped frame comes last
    EXPECT_EQ(e[1].x, 0);              // not a number
    EXPECT_EQ(e[1].y, 1e-310);
    EXPECT_EQ(e[1].id, 0);
    EXPECT_EQ(e[2].seconds, InputScript::MAX_PAUSE_SECONDS); // a pause of three days is written as a day
    EXPECT_EQ(e[3].seconds, 0);
    EXPECT_EQ(e[4].seconds, 0);
    EXPECT_EQ(e[5].seconds, 0.125);
    EXPECT_EQ(e[6].key, "escape");
    EXPECT_EQ(e[7].frame, InputScript::MAX_FRAME);
    EXPECT_EQ(e[7].x, InputScript::MAX_COORDINATE);
    EXPECT_EQ(e[7].y, -InputScript::MAX_COORDINATE);
    EXPECT_EQ(e[7].id, InputScript::MAX_TOUCH_ID);
}

TEST_F(ReplayRecorderTest, AWriteThatFailsIsOneDiagnosticAndTheReplayCountsAsFailed) {
    {
        engine::Log log;
        log.setKeepLines(true);
        ReplayRecorder full;
        EXPECT_FALSE(full.open("/dev/full", 1, 640, 960, "0.1.0", log));
        EXPECT_TRUE(full.failed());
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{
                      "frame 0 diagnostic cannot write the replay /dev/full: No space left on device"});
    }
    // The disk fills up during the run: the lines that fit stay, the first that does not is reported.
    const fs::path path = dir / "replay.txt";
    engine::Log log;
    log.setKeepLines(true);
    ReplayRecorder recorder;
    ASSERT_TRUE(recorder.open(path.string(), 1, 640, 960, "0.1.0", log));
    const std::size_t header = fs::file_size(path);
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limit = previous;
    limit.rlim_cur = header + 100;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    for (int frame = 1; frame <= 50; ++frame) {
        recorder.touch(frame, engine::TouchPhase::Began, 100, 200, 0);
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);
    recorder.key(51, "space"); // written no more once failed
    EXPECT_TRUE(recorder.failed());
    EXPECT_EQ(log.lines(), std::vector<std::string>{"frame 0 diagnostic cannot write the replay " +
                                                    path.string() + ": File too large"});
    EXPECT_LE(fs::file_size(path), header + 100);
    EXPECT_EQ(contents(path).find("51 key"), std::string::npos);
}

} // namespace
