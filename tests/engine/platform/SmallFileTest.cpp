#include "engine/platform/SmallFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::SmallFile;
using Outcome = engine::SmallFile::Read::Outcome;

namespace {

class SmallFileTest : public ::testing::Test {
protected:
    SmallFileTest() {
        fs::remove_all(dir);
        fs::create_directories(dir / "folder");
        fs::create_directories(dir / "outside");
    }
    ~SmallFileTest() override { fs::remove_all(dir); }

    static std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> namesIn(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir =
        fs::temp_directory_path() / ("tn-smallfile-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(SmallFileTest, ReadsOnlyARegularFileWithinItsLimitAndNeverWaits) {
    constexpr std::size_t LIMIT = 1000;
    std::ofstream(dir / "fits") << std::string(LIMIT, 'a');
    std::ofstream(dir / "too-large") << std::string(LIMIT + 1, 'a');
    std::ofstream(dir / "empty");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero-link");
    fs::create_symlink(dir / "fits", dir / "fits-link");
    struct Case {
        fs::path path;
        Outcome outcome;
        std::size_t size;
        const char* error;
    };
    const Case cases[] = {
        {dir / "fits", Outcome::Read, LIMIT, ""},
        {dir / "fits-link", Outcome::Read, LIMIT, ""}, // a link to a regular file is followed
        {dir / "empty", Outcome::Read, 0, ""},
        {dir / "too-large", Outcome::Refused, 0, "it is larger than 1000 bytes"},
        {dir / "missing", Outcome::Missing, 0, "No such file or directory"},
        {dir / "folder", Outcome::Refused, 0, "it is not a regular file"},
        {dir / "fifo", Outcome::Refused, 0, "it is not a regular file"},
        {"/dev/zero", Outcome::Refused, 0, "it is not a regular file"},
        {dir / "zero-link", Outcome::Refused, 0, "it is not a regular file"},
        {dir / "fits" / "below", Outcome::Unreadable, 0, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const SmallFile::Read read = SmallFile::read(c.path, LIMIT);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.bytes.size(), c.size);
        EXPECT_EQ(read.error, c.error);
    }
    // Files under /proc say they are empty and still hold bytes: they are read, up to the limit.
    EXPECT_TRUE(SmallFile::read("/proc/self/status", 1 << 20).ok());
    EXPECT_EQ(SmallFile::read("/proc/self/status", 10).outcome, Outcome::Refused);
}

TEST_F(SmallFileTest, AReplacementNeverWritesThroughALinkPlantedInTheFolder) {
    // Links under the names temporary files used to have, and at the target's own name, all pointing at
    // files outside the folder.
    std::ofstream(dir / "outside" / "victim") << "keep";
    std::ofstream(dir / "outside" / "other") << "keep too";
    fs::create_symlink(dir / "outside" / "victim", dir / "folder" / "window.ini.tmp");
    fs::create_symlink(dir / "outside" / "victim", dir / "folder" / "shot.png.writing");
    fs::create_symlink(dir / "outside" / "other", dir / "folder" / "linked.ini");
    std::string error;
    ASSERT_TRUE(SmallFile::replace((dir / "folder" / "window.ini").string(), "width=640\n", error)) << error;
    ASSERT_TRUE(SmallFile::replace((dir / "folder" / "shot.png").string(), "png", error)) << error;
    ASSERT_TRUE(SmallFile::replace((dir / "folder" / "linked.ini").string(), "new", error)) << error;
    EXPECT_EQ(contents(dir / "outside" / "victim"), "keep");
    EXPECT_EQ(contents(dir / "outside" / "other"), "keep too");
    EXPECT_EQ(contents(dir / "folder" / "window.ini"), "width=640\n");
    EXPECT_EQ(contents(dir / "folder" / "shot.png"), "png");
    // The link at the target's name is replaced by the file itself.
    EXPECT_FALSE(fs::is_symlink(dir / "folder" / "linked.ini"));
    EXPECT_EQ(contents(dir / "folder" / "linked.ini"), "new");
    // Nothing is left behind but what was there and the three files.
    EXPECT_EQ(namesIn(dir / "folder"), (std::vector<std::string>{"linked.ini", "shot.png", "shot.png.writing",
                                                                 "window.ini", "window.ini.tmp"}));
}

TEST_F(SmallFileTest, AReplacementThatCannotBeMadeSaysWhyAndLeavesNothing) {
    std::ofstream(dir / "folder" / "kept") << "old";
    fs::create_directories(dir / "folder" / "a-folder" / "inside");
    struct Case {
        fs::path path;
        const char* reason;
    };
    const Case cases[] = {
        {dir / "missing" / "file", "No such file or directory"},
        {dir / "folder" / "a-folder", "Is a directory"},
        {dir / "folder" / "kept" / "below", "Not a directory"},
        {dir / "folder" / "", "no file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        std::string error;
        EXPECT_FALSE(SmallFile::replace(c.path.string(), "new", error));
        EXPECT_EQ(error, c.reason);
    }
    EXPECT_EQ(contents(dir / "folder" / "kept"), "old");
    EXPECT_EQ(namesIn(dir / "folder"), (std::vector<std::string>{"a-folder", "kept"}));
    EXPECT_EQ(namesIn(dir / "folder" / "a-folder"), (std::vector<std::string>{"inside"}));
}

} // namespace
