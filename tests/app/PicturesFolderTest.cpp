#include "app/PicturesFolder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(PicturesFolder, ReadsTheUserDirsLineAndRefusesWhatIsNoAbsoluteFolder) {
    struct Case {
        const char* text;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "/home/ann/Bilder"},
        {"  XDG_PICTURES_DIR=\"/srv/pictures\"", "/srv/pictures"},
        {"XDG_PICTURES_DIR=relative/folder", std::nullopt},
        {"XDG_PICTURES_DIR=\"\"", std::nullopt},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::picturesFolderOfUserDirs(c.text, "/home/ann"), c.folder) << c.text;
    }
    // Putting the empty home in place of $HOME would give "/P", which looks absolute, so the empty
    // home has to be refused in its own right.
    EXPECT_EQ(app::picturesFolderOfUserDirs("XDG_PICTURES_DIR=\"$HOME/P\"", ""), std::nullopt);
}

TEST(PicturesFolder, TheEnvironmentComesFirstThenTheSaveFolder) {
    engine::Log log;
    ::setenv("XDG_PICTURES_DIR", "/tmp/shots", 1);
    EXPECT_EQ(app::picturesFolder(false, "/save", log), "/tmp/shots");
    ::setenv("XDG_PICTURES_DIR", "not/absolute", 1);
    EXPECT_EQ(app::picturesFolder(false, "/save", log), "/save");
    ::unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(app::picturesFolder(false, "/save", log), "/save");
}

// Whatever sits at the user's "user-dirs.dirs", the lookup returns at once: only a small regular file is
// read, anything else is one diagnostic and the save folder.
TEST(PicturesFolder, AUserDirsThatIsNoSmallRegularFileIsPassedOver) {
    const fs::path config = fs::temp_directory_path() / ("tn-userdirs-" + std::to_string(::getpid()));
    fs::remove_all(config);
    fs::create_directories(config);
    const fs::path file = config / "user-dirs.dirs";
    ::unsetenv("XDG_PICTURES_DIR");
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
    };
    const Case cases[] = {
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a file of 100 kB",
         [](const fs::path& p) {
             std::ofstream(p) << "XDG_PICTURES_DIR=\"/srv/pictures\"\n" << std::string(100 << 10, '#');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file);
        c.make(file);
        engine::Log log;
        log.setKeepLines(true);
        EXPECT_EQ(app::picturesFolder(true, "/save", log), "/save");
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("diagnostic cannot read the user's folders " + file.string() + ": "),
                  std::string::npos)
            << log.lines()[0];
    }
    // A small regular file is read, and no file at all says nothing.
    fs::remove_all(file);
    std::ofstream(file) << "XDG_PICTURES_DIR=\"/srv/pictures\"\n";
    engine::Log log;
    log.setKeepLines(true);
    EXPECT_EQ(app::picturesFolder(true, "/save", log), "/srv/pictures");
    fs::remove(file);
    EXPECT_EQ(app::picturesFolder(true, "/save", log), "/save");
    EXPECT_TRUE(log.lines().empty());
    ::unsetenv("XDG_CONFIG_HOME");
    fs::remove_all(config);
}

} // namespace
