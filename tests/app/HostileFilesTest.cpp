// The real program among files that are not what they seem: outputs named after the saved game, links
// planted in the save folder, devices, FIFOs and folders where files are read, a replay that cannot be
// written, a window.ini from a larger screen.
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tn-hostile-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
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

    // Runs the program with these arguments (and these variables added to the environment), its output in
    // `output`; its exit status, or -1 when it did not exit by itself within a minute (a start that hangs).
    int run(const std::vector<std::string>& args,
            const std::map<std::string, std::string>& environment = {}) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (const auto& [name, value] : environment) {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
            const int out = ::open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            std::vector<char*> argv{const_cast<char*>(TN_PROGRAM_PATH)};
            for (const std::string& a : args) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            ::alarm(60);
            ::execv(TN_PROGRAM_PATH, argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        output = read(dir / "out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A window run on SDL's offscreen driver (a display of 1024x768) with a silent audio device. Its
    // renderer loads the system's EGL driver, which leaks a few kB at start that are none of the game's.
    int runInWindow(std::vector<std::string> args, std::map<std::string, std::string> environment = {}) {
        environment["SDL_VIDEODRIVER"] = "offscreen";
        environment["SDL_AUDIODRIVER"] = "dummy";
        const char* asan = std::getenv("ASAN_OPTIONS");
        environment["ASAN_OPTIONS"] = std::string(asan != nullptr ? asan : "") + ":detect_leaks=0";
        return run(args, environment);
    }
    // How many lines of the output hold `text`.
    int linesWith(const std::string& text) const {
        std::istringstream lines(output);
        int count = 0;
        for (std::string line; std::getline(lines, line);) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    fs::path dir;
    std::string output;
};

TEST_F(HostileFiles, AnOutputOntoTheSavedGameIsRefusedBeforeAnythingIsOpened) {
    const fs::path save = dir / "save";
    {
        engine::Log log;
        engine::SqliteStoreProvider stores(save.string(), log);
        auto store = stores.open("AppData");
        store->set("monsterKilled", engine::StoreValue(7.0));
        ASSERT_TRUE(store->flush());
    }
    std::ofstream(save / "AppData.sqlite-wal") << "journal";
    std::ofstream(save / "window.ini") << "width=500\nheight=900\n";
    fs::create_symlink(save / "AppData.sqlite", dir / "link-to-store");
    fs::create_hard_link(save / "AppData.sqlite", dir / "hard-link");
    fs::create_symlink(save / "AppData.sqlite-journal", dir / "dangling");
    fs::create_symlink(save, dir / "save-link");
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(save)) {
        before[entry.path().filename().string()] = read(entry.path());
    }

    struct Case {
        std::string option;
        std::string value;
    };
    const std::string s = save.string();
    const Case cases[] = {
        {"--log", s + "/AppData.sqlite"},
        {"--record", s + "/AppData.sqlite-wal"},
        {"--screenshot", "1:" + s + "/window.ini"},
        {"--log", s + "/AppData.sqlite-shm"}, // not there yet: by its name in the folder
        {"--record", (dir / "link-to-store").string()},
        {"--screenshot", "1:" + (dir / "hard-link").string()},
        {"--log", s + "/../save/./AppData.sqlite"},
        {"--record", (dir / "dangling").string()},
        {"--screenshot", "1:" + (dir / "save-link" / "AppData.sqlite-shm").string()},
        {"--contact-sheet", s + "/AppData.sqlite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + " " + c.value);
        EXPECT_EQ(run({"--headless", "--frames", "1", "--save-dir", s, c.option, c.value}), 2);
        EXPECT_EQ(output.rfind("tumbloq-ninja: " + c.option + ": ", 0), 0u) << output;
        EXPECT_NE(output.find("is the saved game's"), std::string::npos) << output;
        std::map<std::string, std::string> after;
        for (const auto& entry : fs::directory_iterator(save)) {
            after[entry.path().filename().string()] = read(entry.path());
        }
        EXPECT_TRUE(after == before) << "the save folder changed";
    }
    // A save folder the store has yet to make is no way around it.
    EXPECT_EQ(run({"--headless", "--frames", "1", "--save-dir", (dir / "new").string(), "--screenshot",
                   "1:" + (dir / "new" / "AppData.sqlite").string()}),
              2);
    EXPECT_FALSE(fs::exists(dir / "new"));
    // Other files in the save folder are the player's business.
    EXPECT_EQ(run({"--headless", "--frames", "1", "--save-dir", s, "--log", s + "/run.log", "--screenshot",
                   "1:" + s + "/AppData.png"}),
              0)
        << output;
    EXPECT_TRUE(fs::exists(save / "run.log"));
}

TEST_F(HostileFiles, ALinkPlantedUnderATemporaryNameIsNeverWrittenThrough) {
    const fs::path save = dir / "save";
    fs::create_directories(save);
    std::ofstream(dir / "victim") << "not the game's";
    fs::create_symlink(dir / "victim", save / "window.ini.tmp");
    fs::create_symlink(dir / "victim", save / "shot.png.writing");
    ASSERT_EQ(runInWindow({"--save-dir", save.string(), "--frames", "5", "--screenshot",
                           "5:" + (save / "shot.png").string()}),
              0)
        << output;
    EXPECT_EQ(read(dir / "victim"), "not the game's");
    EXPECT_EQ(read(save / "window.ini").rfind("width=", 0), 0u) << read(save / "window.ini");
    EXPECT_EQ(read(save / "shot.png").substr(1, 3), "PNG");
}

TEST_F(HostileFiles, AReplayThatCannotBeWrittenOrAnInputThatIsNoFileEndsWithOne) {
    EXPECT_EQ(
        run({"--headless", "--frames", "5", "--save-dir", (dir / "save").string(), "--record", "/dev/full"}),
        1);
    EXPECT_EQ(linesWith("diagnostic cannot write the replay /dev/full: No space left on device"), 1)
        << output;
    EXPECT_EQ(
        run({"--headless", "--frames", "5", "--save-dir", (dir / "save").string(), "--input", dir.string()}),
        1);
    EXPECT_NE(output.find("cannot read the input script " + dir.string() + ": it is not a regular file"),
              std::string::npos)
        << output;
}

TEST_F(HostileFiles, AReplayWhosePathBreaksLinesStillPlaysBack) {
    const fs::path replay = dir / "my replay\n60 key escape\n.txt";
    std::ofstream(dir / "input.txt") << "40 tap 320 480\n80 key\n";
    ASSERT_EQ(run({"--headless", "--frames", "100", "--seed", "4", "--save-dir", (dir / "a").string(),
                   "--input", (dir / "input.txt").string(), "--record", replay.string()}),
              0)
        << output;
    const std::string text = read(replay);
    EXPECT_EQ(text.find("\n60 key escape"), std::string::npos) << text;
    ASSERT_EQ(run({"--headless", "--frames", "100", "--seed", "4", "--save-dir", (dir / "b").string(),
                   "--input", replay.string()}),
              0)
        << output;
}

TEST_F(HostileFiles, WhatIsNoSmallRegularFileNeverHoldsTheStartUp) {
    const std::string save = (dir / "save").string();
    // Input scripts: refused at once, with the reason.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    for (const std::string& input : {std::string("/dev/zero"), (dir / "fifo").string()}) {
        SCOPED_TRACE(input);
        EXPECT_EQ(run({"--headless", "--frames", "5", "--save-dir", save, "--input", input}), 1);
        EXPECT_NE(output.find("cannot read the input script " + input + ": it is not a regular file"),
                  std::string::npos)
            << output;
    }
    // A window.ini that is a FIFO, a "user-dirs.dirs" that is /dev/zero, and clips that are one of each: the
    // game starts and runs as if they were not there, one diagnostic for each.
    fs::create_directories(save);
    ASSERT_EQ(::mkfifo((fs::path(save) / "window.ini").c_str(), 0600), 0);
    fs::create_directories(dir / "config");
    fs::create_symlink("/dev/zero", dir / "config" / "user-dirs.dirs");
    fs::create_directories(dir / "data");
    fs::copy(fs::path(TN_PROGRAM_PATH).parent_path() / "sounds", dir / "data" / "sounds",
             fs::copy_options::recursive);
    fs::remove(dir / "data" / "sounds" / "Dig_SFX.mp3");
    fs::create_symlink("/dev/zero", dir / "data" / "sounds" / "Dig_SFX.mp3");
    fs::remove(dir / "data" / "sounds" / "CoinCollected.mp3");
    ASSERT_EQ(::mkfifo((dir / "data" / "sounds" / "CoinCollected.mp3").c_str(), 0600), 0);
    EXPECT_EQ(runInWindow({"--save-dir", save, "--frames", "30"},
                          {{"XDG_CONFIG_HOME", (dir / "config").string()},
                           {"TUMBLOQ_NINJA_DATA_DIR", (dir / "data").string()}}),
              0)
        << output;
    EXPECT_EQ(linesWith("diagnostic cannot read the window settings " + save +
                        "/window.ini: it is not a regular "
                        "file"),
              1)
        << output;
    EXPECT_EQ(linesWith("diagnostic cannot read the user's folders " + (dir / "config").string() +
                        "/user-dirs.dirs: it is not a regular file"),
              1)
        << output;
    EXPECT_EQ(linesWith("diagnostic sound sounds/Dig_SFX.mp3 cannot be loaded: it is not a regular file"), 1)
        << output;
    EXPECT_EQ(
        linesWith("diagnostic sound sounds/CoinCollected.mp3 cannot be loaded: it is not a regular file"), 1)
        << output;
}

TEST_F(HostileFiles, AWindowIniFromALargerScreenOpensOnThisOne) {
    const fs::path save = dir / "save";
    fs::create_directories(save);
    struct Case {
        const char* settings;
        const char* window;
    };
    // The offscreen display is 1024x768.
    const Case cases[] = {
        {"width=1000\nheight=2000\n", "frame 1 window 384x768 windowed"},
        {"width=16384\nheight=16384\n", "frame 1 window 768x768 windowed"}, // the stage narrowed to 3:4
        {"width=480\nheight=720\nx=700\ny=700\n", "frame 1 window 480x720 windowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        std::ofstream(save / "window.ini") << c.settings;
        ASSERT_EQ(
            runInWindow({"--save-dir", save.string(), "--frames", "2", "--log", (dir / "run.log").string()}),
            0)
            << output;
        EXPECT_NE(read(dir / "run.log").find(c.window), std::string::npos) << read(dir / "run.log");
    }
    // The place kept is on the display, the whole window with it.
    EXPECT_EQ(read(save / "window.ini"), "width=480\nheight=720\nx=544\ny=48\nfullscreen=0\nmuted=0\n");
}

} // namespace
