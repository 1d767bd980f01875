// The real program against a hostile world: killed at any moment, writing onto a full disk, or started twice
// on one save folder.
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
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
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

// Runs the real program headless with these options on that save folder, its output in `out`; the exit
// status.
int runHeadless(const fs::path& save, const std::string& options, const fs::path& out) {
    const std::string command = std::string(TN_PROGRAM_PATH) + " --headless --save-dir " + save.string() +
                                " " + options + " > " + out.string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SaveRobustness, ASecondGameOnTheSameSaveFolderDoesNotStartAndAKilledOneLeavesNoLockBehind) {
    const fs::path save = dir / "save";
    const fs::path firstLog = dir / "first.log";
    const pid_t first = startAutoplay(save, firstLog, "3");
    ASSERT_NE(first, -1);
    const auto start = std::chrono::steady_clock::now();
    while (read(firstLog).find(" screen ") == std::string::npos &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // Another launch on that folder while the first plays: it opens no game and says which folder is taken.
    const fs::path secondLog = dir / "second.log";
    EXPECT_EQ(runHeadless(save, "--frames 30 --log " + secondLog.string(), dir / "second.txt"), 3);
    const std::string second = read(dir / "second.txt");
    EXPECT_NE(second.find("diagnostic the save folder " + save.string() +
                          " is in use by another game (process " + std::to_string(first) + ")"),
              std::string::npos)
        << second;
    EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 1) << second;
    EXPECT_EQ(read(secondLog).find(" screen "), std::string::npos) << read(secondLog);
    EXPECT_EQ(::waitpid(first, nullptr, WNOHANG), 0) << "the first game plays on";

    // Killed, the first game holds nothing any more: the next start plays and saves.
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    EXPECT_EQ(runHeadless(save, "--frames 30", dir / "third.txt"), 0) << read(dir / "third.txt");
    EXPECT_EQ(read(dir / "third.txt"), "");
}

// Whether this machine lets the tests mount a small file system of their own (a tmpfs in a mount namespace
// of the test's, which needs no root where user namespaces are allowed).
bool smallDisksWork(const fs::path& at) {
    fs::create_directories(at);
    const std::string command =
        "unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs " + at.string() + "' > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

TEST_F(SaveRobustness, ADiskFullUntilTheEndSaysHowManyValuesAreLostAndWhereAndExitsWithFour) {
    const fs::path save = dir / "save";
    if (!smallDisksWork(save)) {
        GTEST_SKIP() << "no tmpfs of the test's own here (unshare -rm and mount)";
    }
    // A 1 MB disk holds the saved game of a first run; then it fills up but for the room of the journal's
    // shared index (32 kB), so the second run opens its saved game and every one of its writes fails.
    const fs::path copy = dir / "copy";
    const std::string program = TN_PROGRAM_PATH;
    const fs::path script = dir / "full-disk.sh";
    std::ofstream(script) << "set -e\n"
                          << "mount -t tmpfs -o size=1m tmpfs '" << save.string() << "'\n"
                          << program << " --headless --frames 20 --save-dir '" << save.string() << "' > '"
                          << (dir / "first.txt").string() << "' 2>&1\n"
                          << "free=$(df -k --output=avail '" << save.string() << "' | tail -n 1)\n"
                          << "head -c $(( (free - 32) * 1024 )) /dev/zero > '" << (save / "filler").string()
                          << "' || true\n"
                          << "set +e\n"
                          << program << " --headless --autoplay --frames 3500 --save-dir '" << save.string()
                          << "' --log '" << (dir / "second.log").string() << "' > '"
                          << (dir / "second.txt").string() << "' 2>&1\n"
                          << "echo $? > '" << (dir / "status").string() << "'\n"
                          << "rm '" << (save / "filler").string() << "'\n"
                          << "cp -a '" << save.string() << "/.' '" << copy.string() << "/'\n";
    fs::create_directories(copy);
    const std::string command = "unshare -rm sh '" + script.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << read(dir / "first.txt") << read(dir / "second.txt");
    EXPECT_EQ(read(dir / "status"), "4\n") << read(dir / "second.txt");

    // The last word of the run says how many values it could not write, and where.
    const std::string log = read(dir / "second.log");
    const std::string lost = " could not be written to " + (save / "AppData.sqlite").string() +
                             " (database or disk is full) and are lost as the game ends";
    const std::size_t at = log.rfind(lost);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find('\n', at), log.size() - 1) << "the last line of the log";
    const std::size_t lineStart = log.rfind('\n', at) + 1;
    const std::string line = log.substr(lineStart, at - lineStart);
    std::smatch counts;
    ASSERT_TRUE(std::regex_match(
        line, counts,
        std::regex("frame 3500 diagnostic progress not saved: ([0-9]+) values and ([0-9]+) score boards")))
        << line;
    EXPECT_GT(std::stoi(counts[1]), 3) << "every value the run changed";
    EXPECT_EQ(std::stoi(counts[2]), 2) << "the distance and damage boards";
    EXPECT_NE(read(dir / "second.txt").find(lost), std::string::npos) << "also on standard error";

    // The saved game is as the first run left it, unharmed.
    engine::Log checkLog;
    checkLog.setKeepLines(true);
    engine::SqliteStoreProvider stores(copy.string(), checkLog);
    auto store = stores.open("AppData");
    EXPECT_TRUE(checkLog.lines().empty()) << checkLog.lines().front();
    EXPECT_EQ(store->keys().size(), 3u) << "the rating quest's three values of the first start";
}

// Whether the tools for a window run on a display of the test's own are here: Xvfb, and xwininfo and xdotool
// to find a message box and answer it as a player would.
bool displaysOfOurOwn() {
    return std::system(
               "{ command -v xvfb-run && command -v xwininfo && command -v xdotool; } > /dev/null 2>&1") == 0;
}

// A shell script that starts the real program as a window run with these options on an X display (the
// script runs under xvfb-run), waits for a window of that title, presses Enter in it, and writes the title's
// window id (empty when none came) to `found` and the exit status to `status`.
std::string answerMessageBox(const std::string& options, const std::string& title, const fs::path& found,
                             const fs::path& status, const fs::path& out) {
    // The window's EGL driver leaks a few kB at start that are none of the game's (see the headless tests).
    return "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS}:detect_leaks=0\" "
           "timeout -s KILL 60 " +
           std::string(TN_PROGRAM_PATH) + " " + options + " > '" + out.string() + "' 2>&1 &\n" +
           "pid=$!\n"
           "id=\n"
           "for i in $(seq 1200); do\n"
           "  id=$(xwininfo -root -tree | grep -F '\"" +
           title +
           "\"' | awk '{print $1}' | head -n 1)\n"
           "  if [ -n \"$id\" ] || ! kill -0 $pid 2>/dev/null; then break; fi\n"
           "  sleep 0.05\n"
           "done\n"
           "echo \"$id\" > '" +
           found.string() +
           "'\n"
           "if [ -n \"$id\" ]; then xdotool key --window \"$id\" Return > /dev/null 2>&1; fi\n"
           "wait $pid\n"
           "echo $? > '" +
           status.string() + "'\n";
}

TEST_F(SaveRobustness, AWindowRunTellsThePlayerInAMessageBoxWhenTheFolderIsInUseOrProgressIsLost) {
    if (!displaysOfOurOwn()) {
        GTEST_SKIP() << "no xvfb-run, xwininfo or xdotool here";
    }
    const fs::path save = dir / "save";
    // A second start on a folder another game holds: a message box, no game window, and status 3.
    {
        const pid_t first = startAutoplay(save, dir / "first.log", "4");
        ASSERT_NE(first, -1);
        const auto start = std::chrono::steady_clock::now();
        while (read(dir / "first.log").find(" screen ") == std::string::npos &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::ofstream(dir / "in-use.sh") << answerMessageBox(
            "--save-dir '" + save.string() + "' --frames 600", "Tumbloq Ninja is already running",
            dir / "found", dir / "status", dir / "second.txt");
        const std::string command = "xvfb-run -a sh '" + (dir / "in-use.sh").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        ::kill(first, SIGKILL);
        ::waitpid(first, nullptr, 0);
        EXPECT_NE(read(dir / "found"), "\n") << "no message box came: " << read(dir / "second.txt");
        EXPECT_EQ(read(dir / "status"), "3\n") << read(dir / "second.txt");
        EXPECT_NE(read(dir / "second.txt").find("diagnostic the save folder " + save.string() + " is in use"),
                  std::string::npos)
            << read(dir / "second.txt");
    }
    // A window run on a full disk: at its end a message box over the window, and status 4.
    if (!smallDisksWork(dir / "full")) {
        GTEST_SKIP() << "no tmpfs of the test's own here (unshare -rm and mount)";
    }
    const fs::path full = dir / "full";
    std::ofstream(dir / "full-disk.sh")
        << "mount -t tmpfs -o size=64k tmpfs '" << full.string() << "'\n"
        << "head -c 1048576 /dev/zero > '" << (full / "filler").string() << "' 2>/dev/null\n"
        << answerMessageBox("--save-dir '" + full.string() + "' --frames 120",
                            "Tumbloq Ninja could not save your progress", dir / "found", dir / "status",
                            dir / "full.txt");
    const std::string command = "xvfb-run -a unshare -rm sh '" + (dir / "full-disk.sh").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_NE(read(dir / "found"), "\n") << "no message box came: " << read(dir / "full.txt");
    EXPECT_EQ(read(dir / "status"), "4\n") << read(dir / "full.txt");
    EXPECT_NE(read(dir / "full.txt").find("diagnostic progress not saved: "), std::string::npos)
        << read(dir / "full.txt");
}

} // namespace
