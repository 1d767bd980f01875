/*
 * Checks how the pictures folder is found: by parsing user-dirs text against a given home folder,
 * then by the process environment with the save folder as fallback.
 */
#include "app/PicturesFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
    ::setenv("XDG_PICTURES_DIR", "/tmp/shots", 1);
    EXPECT_EQ(app::picturesFolder(false, "/save"), "/tmp/shots");
    ::setenv("XDG_PICTURES_DIR", "not/absolute", 1);
    // A relative value is passed over just like an unset variable, so the save folder is the
    // result.
    EXPECT_EQ(app::picturesFolder(false, "/save"), "/save");
    ::unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(app::picturesFolder(false, "/save"), "/save");
}

} // namespace
