// Drives the real game headless one step at a time from a loop of its own, as a page's animation frames do.
#include "app/FrameStep.h"
#include "app/GameRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Next = app::FrameStep::Result::Next;

class FrameStepFromOutside : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tn-framestep-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    app::AppOptions options(std::uint64_t frames) const {
        app::AppOptions o;
        o.headless = true;
        o.frames = frames;
        o.saveDir = (dir / "save").string();
        return o;
    }
    // The log's lines that tell of pauses.
    static std::vector<std::string> pauseLines(const engine::Log& log) {
        std::vector<std::string> out;
        std::copy_if(
            log.lines().begin(), log.lines().end(), std::back_inserter(out), [](const std::string& l) {
                return l.find(" paused ") != std::string::npos || l.find(" resumed") != std::string::npos;
            });
        return out;
    }
    fs::path dir;
};

TEST_F(FrameStepFromOutside, PausesAtTheDriversWordAndEndsAfterItsFrames) {
    app::GameRunner game(options(30));
    ASSERT_TRUE(game.ready());
    game.log().setKeepLines(true);
    app::FrameStep step(game);
    while (game.frames().frame() < 10) {
        ASSERT_EQ(step.step().next, Next::Step);
    }
    // Asked between steps, as a page hidden asks, the pause begins at once; a reason that tells more is
    // logged as well, one that tells less is not. Headless, a pause lasts until the script's next entry,
    // and there is none: the next step ends it and runs no logic frame.
    step.pause(app::PauseReason::FocusLost);
    EXPECT_TRUE(step.isPaused());
    step.pause(app::PauseReason::Minimized);
    step.pause(app::PauseReason::Key);
    EXPECT_EQ(step.step().next, Next::Step);
    EXPECT_EQ(game.frames().frame(), 10u);
    EXPECT_EQ(pauseLines(game.log()),
              (std::vector<std::string>{"frame 10 paused focus-lost", "frame 10 paused minimized",
                                        "frame 10 resumed"}));
    EXPECT_FALSE(step.isPaused());

    int steps = 0;
    while (step.step().next != Next::Done) {
        ASSERT_LT(++steps, 100);
    }
    EXPECT_EQ(game.frames().frame(), 30u);
    // Done is for good: a driver that steps once more changes nothing.
    EXPECT_EQ(step.step().next, Next::Done);
    EXPECT_EQ(game.frames().frame(), 30u);
    EXPECT_TRUE(step.isDone());
    EXPECT_EQ(step.exitStatus(), 0);
}

} // namespace
