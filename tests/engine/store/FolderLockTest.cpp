// The save folder's lock: one game at a time, never a lock left behind.
#include "engine/store/SqliteStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::FolderClaim;

namespace {

class FolderLockTest : public ::testing::Test {
protected:
    FolderLockTest() { fs::remove_all(root); }
    ~FolderLockTest() override { fs::remove_all(root); }

    fs::path root =
        fs::temp_directory_path() / ("tn-lock-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string folder = (root / "save").string();
    engine::Log log;
};

TEST_F(FolderLockTest, OneProviderAtATimeHoldsTheSaveFolderUntilItGoes) {
    auto first = std::make_unique<engine::SqliteStoreProvider>(folder, log);
    EXPECT_EQ(first->claimFolder().state, FolderClaim::State::Held);
    EXPECT_EQ(first->claimFolder().state, FolderClaim::State::Held) << "a lock held is kept";
    EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / engine::FolderLock::FILE_NAME));

    engine::SqliteStoreProvider second(folder, log);
    const FolderClaim turnedAway = second.claimFolder();
    EXPECT_EQ(turnedAway.state, FolderClaim::State::InUse);
    EXPECT_EQ(turnedAway.holder, ::getpid());

    first.reset();
    EXPECT_EQ(second.claimFolder().state, FolderClaim::State::Held);
}

// A browser the game opens for a web page may outlive it: it must not keep the folder locked.
TEST_F(FolderLockTest, AProgramStartedByTheGameDoesNotInheritTheLock) {
    pid_t child = 0;
    {
        engine::SqliteStoreProvider game(folder, log);
        ASSERT_EQ(game.claimFolder().state, FolderClaim::State::Held);
        char sleep[] = "sleep";
        char seconds[] = "30";
        char* argv[] = {sleep, seconds, nullptr};
        ASSERT_EQ(::posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
    }
    engine::SqliteStoreProvider next(folder, log);
    EXPECT_EQ(next.claimFolder().state, FolderClaim::State::Held);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// A folder that cannot be locked is said so, never waited on: the game goes on without the lock.
TEST_F(FolderLockTest, AFolderThatCannotBeLockedIsSaidSoAtOnce) {
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* why;
    };
    const fs::path lockFile = fs::path(folder) / engine::FolderLock::FILE_NAME;
    const std::vector<Case> cases = {
        {"a file where the folder belongs", [&] { std::ofstream(folder) << "x"; }, ""},
        {"a folder where the lock file belongs", [&] { fs::create_directories(lockFile); }, "Is a directory"},
        {"a pipe where the lock file belongs",
         [&] {
             fs::create_directories(folder);
             ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0);
         },
         "is not a file"},
        {"a link where the lock file belongs",
         [&] {
             fs::create_directories(folder);
             fs::create_symlink(root / "elsewhere.lock", lockFile);
         },
         "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        fs::create_directories(root);
        c.make();
        engine::SqliteStoreProvider provider(folder, log);
        const FolderClaim claim = provider.claimFolder();
        EXPECT_EQ(claim.state, FolderClaim::State::NotLocked);
        EXPECT_FALSE(claim.why.empty());
        EXPECT_NE(claim.why.find(c.why), std::string::npos) << claim.why;
    }
    EXPECT_FALSE(fs::exists(root / "elsewhere.lock")) << "never made through the link";
}

} // namespace
