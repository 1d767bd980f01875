// The real program against a hostile world: killed at any moment, or writing onto a full disk.
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SaveRobustness : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-'); // a parameterised test's "Name/0"
        dir = fs::temp_directory_path() / ("tn-robust-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

TEST_F(SaveRobustness, AScreenshotThatCannotBeWrittenOnAFullDiskExitsWithOne) {
    const fs::path shot = dir / "shot.png";
    // No file of the program may grow beyond 30 kB (60 blocks of 512 bytes in sh): the frame does not fit.
    const std::string command = "trap '' XFSZ; ulimit -f 60; " + std::string(TN_PROGRAM_PATH) +
                                " --headless --save-dir " + (dir / "save").string() +
                                " --frames 20 --screenshot 20:" + shot.string() + " > " +
                                (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_FALSE(fs::exists(shot));
    const std::string out = read(dir / "out.txt");
    EXPECT_NE(out.find("diagnostic cannot write the screenshot " + shot.string()), std::string::npos) << out;
    EXPECT_EQ(out.find("frame 20 screenshot "), std::string::npos) << out;
}

// Starts the real program headless on autoplay with that save folder, log and seed; returns its process id.
pid_t startAutoplay(const fs::path& save, const fs::path& logPath, const std::string& seed) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        ::execl(TN_PROGRAM_PATH, TN_PROGRAM_PATH, "--headless", "--autoplay", "--seed", seed.c_str(),
                "--save-dir", save.c_str(), "--log", logPath.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// The M of every "arena kill M" line of a log, in order.
std::vector<int> killsOf(const std::string& log) {
    std::vector<int> kills;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(" arena kill ");
        if (at != std::string::npos) {
            kills.push_back(std::stoi(line.substr(at + 12)));
        }
    }
    return kills;
}

// Whether the last screen the log shows is the arena.
bool inArena(const std::string& log) {
    const std::size_t at = log.rfind(" screen ");
    return at != std::string::npos && log.compare(at + 8, 11, "ScreenArena") == 0;
}

TEST_F(SaveRobustness, KilledAtAnyMomentOfAnArenaTheGameKeepsEveryLevelUp) {
    const fs::path save = dir / "save";
    std::mt19937 random(20261223);
    int killsLogged = 0;
    int inFlight = 0; // runs killed while the last kill's save was being written
    int saved = 0;
    constexpr int KILLS = 24;
    for (int run = 0; run < KILLS; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const fs::path logPath = dir / ("run-" + std::to_string(run) + ".log");
        const std::string seed = std::to_string(run + 1);
        const pid_t child = startAutoplay(save, logPath, seed);
        ASSERT_NE(child, -1);
        // Into an arena, then a random moment of it: the throws, the kill, the loot, the result.
        const auto start = std::chrono::steady_clock::now();
        while (!inArena(read(logPath)) &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 400)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the program ended before it was killed";

        const std::string log = read(logPath);
        EXPECT_EQ(log.find("cannot be read"), std::string::npos) << log;
        const std::vector<int> kills = killsOf(log);
        // The run went on from what the store held: its first kill is the next level.
        if (!kills.empty()) {
            EXPECT_EQ(kills.front(), saved + 1);
        }
        killsLogged += static_cast<int>(kills.size());
        // The store opens as it is and never goes down. It holds the last kill logged; or, killed between
        // the save and the log line, the one after it; or, killed while the write of that kill's save was
        // still waiting for the writer's next look (a few ms) or in flight, the one before it (saves are
        // written on a thread of their own).
        engine::Log checkLog;
        checkLog.setKeepLines(true);
        engine::SqliteStoreProvider stores(save.string(), checkLog);
        auto store = stores.open("AppData");
        EXPECT_TRUE(checkLog.lines().empty()) << checkLog.lines().front();
        const std::optional<engine::StoreValue> value = store->get("monsterKilled");
        const int onDisk = value && value->number() ? static_cast<int>(*value->number()) : 0;
        EXPECT_GE(onDisk, saved) << "monsterKilled went down";
        const int last = kills.empty() ? saved : kills.back();
        if (!kills.empty()) {
            EXPECT_GE(onDisk, last - 1);
            inFlight += onDisk == last - 1 ? 1 : 0;
        }
        EXPECT_LE(onDisk, last + 1);
        saved = onDisk;
    }
    EXPECT_GE(killsLogged, 5) << "the runs should have killed monsters";
    // A write takes milliseconds: a kill only rarely falls into one (writes that lag behind the saves would
    // show in most runs).
    EXPECT_LE(inFlight, KILLS / 4);
    for (const auto& entry : fs::directory_iterator(save)) {
        EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos) << entry.path();
    }
}

// Each signal that asks a program to end: kill's and systemd's SIGTERM, Ctrl+C's SIGINT, and the SIGHUP of
// a terminal closed or a session ended.
class SaveRobustnessAskedToEnd : public SaveRobustness, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(EverySignal, SaveRobustnessAskedToEnd, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

TEST_P(SaveRobustnessAskedToEnd, DuringPlayTheGameWritesEverySaveBeforeItEnds) {
    const fs::path save = dir / "save";
    std::mt19937 random(20261224);
    int saved = 0;
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const fs::path logPath = dir / ("run-" + std::to_string(run) + ".log");
        const pid_t child = startAutoplay(save, logPath, std::to_string(run + 1));
        ASSERT_NE(child, -1);
        // A random moment after the first kill: in the loot, the result, the next gate run or arena.
        const auto start = std::chrono::steady_clock::now();
        while (killsOf(read(logPath)).empty() &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 300)(random)));
        ::kill(child, GetParam());
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal";
        EXPECT_EQ(WEXITSTATUS(status), 0);

        // Nothing is lost on a clean end: the store holds exactly the last kill logged.
        const std::vector<int> kills = killsOf(read(logPath));
        ASSERT_FALSE(kills.empty());
        EXPECT_EQ(kills.front(), saved + 1);
        engine::Log checkLog;
        checkLog.setKeepLines(true);
        engine::SqliteStoreProvider stores(save.string(), checkLog);
        const std::optional<engine::StoreValue> value = stores.open("AppData")->get("monsterKilled");
        ASSERT_TRUE(value && value->number());
        EXPECT_EQ(*value->number(), kills.back());
        EXPECT_TRUE(checkLog.lines().empty()) << checkLog.lines().front();
        saved = kills.back();
    }
}

} // namespace
