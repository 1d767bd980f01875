/*
 * Checks how the game's data folder is chosen: first the list of candidate folders, then the pick
 * of the first one on disk that holds a marker, then both together with the log line they leave.
 * The table test touches no disk. The tests on disk share a fixture that builds an empty and a
 * full folder and removes everything, the environment variable included, when a test ends.
 */
#include "engine/platform/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/ProgramFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using engine::DataFolderSearch;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// In order: the environment variable's name, the installed folder relative to the program's, and
// the marker. From the program folder /usr/bin/ the second gives /usr/share/game/: the ".." is
// resolved and a slash is put at the end.
const DataFolderSearch SEARCH{"TN_DATA_FOLDER_TEST_DIR", "../share/game", "sounds"};

TEST(DataFolder, CandidatesComeInTheirOrder) {
    struct Case {
        const char* name;
        std::optional<std::string> environment;
        std::string program;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"installed", std::nullopt, "/usr/bin/", {"/usr/share/game/", "/usr/bin/"}},
        {"variable first", "/srv/data", "/usr/bin/", {"/srv/data/", "/usr/share/game/", "/usr/bin/"}},
        {"empty variable is unset", "", "/opt/tn/bin", {"/opt/tn/share/game/", "/opt/tn/bin/"}},
        {"relative variable kept", "data/", "/usr/games/", {"data/", "/usr/share/game/", "/usr/games/"}},
        {"unknown program folder", "/srv/data/", "", {"/srv/data/"}},
        {"nothing at all", std::nullopt, "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::dataFolderCandidates(SEARCH, c.environment, c.program), c.expected) << c.name;
    }
}

class DataFolderOnDisk : public ::testing::Test {
protected:
    // The process id and the test's name keep tests that run side by side out of each other's
    // folders. Only "full" gets the marker, and "missing" is not created.
    DataFolderOnDisk()
        : root(std::filesystem::temp_directory_path() /
               ("tn-data-folder-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(root / "empty");
        std::filesystem::create_directories(root / "full" / marker);
        log.setKeepLines(true);
    }
    // The variable belongs to the whole process, so it is unset here or a later test would search
    // this test's deleted folder.
    ~DataFolderOnDisk() override {
        ::unsetenv(SEARCH.environmentVariable.c_str());
        std::filesystem::remove_all(root);
    }
    std::string folder(const char* name) const { return (root / name).string() + "/"; }
    // A marker no folder of the test program holds, so only the test's own folders can have it.
    const std::string marker = "tn-marker-" + std::to_string(::getpid());
    std::filesystem::path root;
    engine::Log log;
};

TEST_F(DataFolderOnDisk, TheFirstFolderHoldingTheMarkerWins) {
    EXPECT_EQ(engine::firstDataFolder({folder("empty"), folder("full"), folder("missing")}, marker),
              folder("full"));
    EXPECT_EQ(engine::firstDataFolder({folder("empty"), folder("missing")}, marker), std::nullopt);
    EXPECT_EQ(engine::firstDataFolder({}, marker), std::nullopt);
}

TEST_F(DataFolderOnDisk, TheVariablesFolderIsUsedAndLogged) {
    const DataFolderSearch search{SEARCH.environmentVariable, SEARCH.installedRelativeToProgram, marker};
    ::setenv(search.environmentVariable.c_str(), (root / "full").c_str(), 1);
    EXPECT_EQ(engine::findDataFolder(search, log), folder("full"));
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr(" data " + folder("full"))));
}

TEST_F(DataFolderOnDisk, NoFolderGivesOneDiagnosticNamingEveryPlace) {
    const DataFolderSearch search{SEARCH.environmentVariable, SEARCH.installedRelativeToProgram, marker};
    ::setenv(search.environmentVariable.c_str(), (root / "empty").c_str(), 1);
    EXPECT_EQ(engine::findDataFolder(search, log), std::nullopt);
    // One line, the diagnostic, naming every place.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& said = log.lines()[0];
    EXPECT_THAT(said, HasSubstr(" diagnostic no data folder found: none of "));
    // The variable was set without a final slash, but the candidates end in one, so
    // folder("empty") gives the text to look for.
    for (const std::string& place :
         engine::dataFolderCandidates(search, folder("empty"), engine::programFolder())) {
        EXPECT_THAT(said, HasSubstr(place));
    }
    EXPECT_THAT(said, HasSubstr("holds " + marker));
}

} // namespace
