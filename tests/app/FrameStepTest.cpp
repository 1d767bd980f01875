// Drives the real game headless one step at a time from a loop of its own, as a page's animation frames do.
#include "app/FrameStep.h"
#include "app/GameRunner.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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

TEST_F(FrameStepFromOutside, TheMouseWheelGivesWholeNotchesDownOrRightOnwardAndIsRecorded) {
    app::AppOptions o = options(200);
    o.recordFile = (dir / "replay.txt").string();
    app::GameRunner game(o);
    ASSERT_TRUE(game.ready());
    app::FrameStep step(game);
    while (game.frames().frame() < 20) {
        ASSERT_EQ(step.step().next, Next::Step);
    }
    // One wheel event a step, as SDL gives them; each line is what the replay holds after it, if anything.
    const struct {
        float x, y;
        bool flipped;
        bool fromTouch;
        const char* recorded;
    } events[] = {
        {0, -1, false, false, "wheel 1"},    // down a notch
        {0, 2, false, false, "wheel -2"},    // up two
        {0, 1, true, false, "wheel 1"},      // "natural" scrolling, turned down
        {1, 0, false, false, "wheel 1"},     // tilted right
        {-1, 0, false, false, "wheel -1"},   // and left
        {0, -0.4f, false, false, nullptr},   // a touchpad's small steps add up
        {0, -0.4f, false, false, nullptr},   // 0.8 of a notch
        {0, -0.4f, false, false, "wheel 1"}, // 1.2: one notch and 0.2 on
        {0, 1, false, false, "wheel -1"},    // turned back, the rest short of a notch down is let go
        {0, -5, false, true, nullptr},       // a touch screen's own wheel is no mouse wheel
    };
    std::vector<std::string> expected;
    const auto push = [](float x, float y, bool flipped, bool fromTouch) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
        event.wheel.preciseX = x;
        event.wheel.preciseY = y;
        event.wheel.x = static_cast<Sint32>(x);
        event.wheel.y = static_cast<Sint32>(y);
        event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return SDL_PushEvent(&event) == 1;
    };
    for (const auto& e : events) {
        ASSERT_TRUE(push(e.x, e.y, e.flipped, e.fromTouch)) << SDL_GetError();
        const std::uint64_t frame = game.frames().frame() + 1;
        ASSERT_EQ(step.step().next, Next::Step);
        if (e.recorded != nullptr) {
            expected.push_back(std::to_string(frame) + " " + e.recorded);
        }
    }
    // While paused the wheel scrolls nothing, then or later.
    step.pause(app::PauseReason::Key);
    ASSERT_TRUE(push(0, -1, false, false));
    ASSERT_EQ(step.step().next, Next::Step);
    ASSERT_EQ(step.step().next, Next::Step);

    std::ifstream replay(dir / "replay.txt");
    std::vector<std::string> wheelLines;
    for (std::string line; std::getline(replay, line);) {
        if (line.find(" wheel ") != std::string::npos) {
            wheelLines.push_back(line);
        }
    }
    EXPECT_EQ(wheelLines, expected);
}

} // namespace
