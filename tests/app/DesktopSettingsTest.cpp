// The sound switch in the settings file beside the saved game, as the program keeps it between runs.
#include "app/DesktopSettings.h"
#include "app/WindowSettings.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DesktopSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tn-settings-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.setKeepLines(true);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The settings as a start makes them: the file read once, the switch handed over.
    app::DesktopSettings startedOn(const fs::path& file) {
        return app::DesktopSettings(file.string(), log, app::WindowSettings::load(file.string(), log).muted);
    }
    fs::path dir;
    engine::Log log;
};

TEST_F(DesktopSettingsFile, TheSwitchIsWrittenBesideTheWindowEntriesAndReadBackAtTheNextStart) {
    const fs::path file = dir / "window.ini";
    std::ofstream(file) << "width=500\nheight=800\nx=10\ny=20\nfullscreen=1\n";
    app::DesktopSettings first = startedOn(file);
    EXPECT_FALSE(first.soundMuted()); // a file from before the switch was kept: sound on
    first.setSoundMuted(true);
    EXPECT_EQ(read(file), "width=500\nheight=800\nx=10\ny=20\nfullscreen=1\nmuted=1\n");
    EXPECT_TRUE(startedOn(file).soundMuted());
    first.setSoundMuted(false);
    EXPECT_FALSE(startedOn(file).soundMuted());

    // A value that is no switch means sound on.
    for (const char* damaged : {"muted=7\n", "muted=\n", "muted=1x\n", "muted=-1\n"}) {
        std::ofstream(file) << damaged;
        EXPECT_FALSE(startedOn(file).soundMuted()) << damaged;
    }
    EXPECT_FALSE(log.contains("diagnostic"));
}

TEST_F(DesktopSettingsFile, AFileThatCannotBeWrittenIsSaidAndTheSwitchStaysAsSetForTheRun) {
    const fs::path file = dir / "no-such-folder" / "window.ini";
    app::DesktopSettings settings = startedOn(file);
    settings.setSoundMuted(true);
    EXPECT_TRUE(settings.soundMuted());
    EXPECT_TRUE(log.contains("diagnostic cannot write the window settings " + file.string()));
    EXPECT_FALSE(fs::exists(file));
}

} // namespace
