#include "app/FrameStep.h"

#include "app/GameRunner.h"
#include "app/HangUpSignal.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlDisplayHost.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace app {

FrameStep::FrameStep(GameRunner& game)
    : game_(game), pause_(game.log(), game.frames(), game.recorder(), game.headless()),
      windowLog_(game.log(), game.display()),
      input_(game.display(), game.frames(), game.recorder(), pause_, windowLog_, game.script()),
      shots_(game.options().screenshots) {
    std::stable_sort(
        shots_.begin(), shots_.end(),
        [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.frame < b.frame; });
    game_.services().shell = this;
}

FrameStep::~FrameStep() {
    game_.services().shell = nullptr;
}

FrameStep::Result FrameStep::step() {
    if (HangUpSignal::received()) {
        quit_ = true;
    }
    if (quit_) {
        return {Result::Next::Done};
    }
    const bool first = !started_;
    started_ = true;
    stepping_ = true;
    const Result result = game_.headless() ? stepOnVirtualClock() : stepOnRealClock(first);
    stepping_ = false;
    return result;
}

int FrameStep::exitStatus() const {
    return status_ != 0 ? status_ : game_.recorder().failed() ? 1 : 0;
}

void FrameStep::pause(PauseReason reason) {
    pause_.ask(reason);
    if (!stepping_ && started_) {
        beginPauseIfAsked();
    }
}

FrameStep::Result FrameStep::stepOnVirtualClock() {
    collectSdlEvents();
    beginPauseIfAsked();
    if (pause_.isPaused()) {
        endHeadlessPause();
        return {Result::Next::Step};
    }
    logicFrame();
    return {quit_ ? Result::Next::Done : Result::Next::Step};
}

FrameStep::Result FrameStep::stepOnRealClock(bool first) {
    using Clock = std::chrono::steady_clock;
    if (first) {
        accumulator_.restart(Clock::now());
        logicFrame(); // the first frame starts the game at once
        return {quit_ ? Result::Next::Done : Result::Next::Step};
    }
    if (waited_) {
        waited_ = false;
        accumulator_.restart(Clock::now()); // the time slept while paused is no lag to catch up
    }
    collectSdlEvents();
    windowLog_.update();
    beginPauseIfAsked();
    if (pause_.isPaused()) {
        if (pause_.scriptPauseOver(Clock::now())) {
            pause_.end();
            return {Result::Next::Step};
        }
        // Paused: draw the still picture only when it can be seen; the driver sleeps until something happens.
        engine::SdlDisplayHost& display = game_.display();
        const bool seen =
            !display.isMinimized() && !display.isHidden() && pause_.reason() != PauseReason::Background;
        if (seen) {
            display.drawFrame();
            display.present();
        }
        waited_ = true;
        return {Result::Next::Wait, seen ? WAIT_WHILE_SEEN_MS : WAIT_WHILE_UNSEEN_MS};
    }
    accumulator_.beginRefresh(Clock::now());
    while (!quit_ && !pause_.isPaused() && accumulator_.takeFrame()) {
        logicFrame();
    }
    accumulator_.endRefresh();
    if (quit_) {
        return {Result::Next::Done};
    }
    if (pause_.isPaused()) {
        return {Result::Next::Step};
    }
    game_.display().drawFrame();
    game_.display().present();
    return {Result::Next::Pace};
}

void FrameStep::collectSdlEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        handleEvent(e);
    }
}

void FrameStep::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        quit_ = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        pause(PauseReason::Background);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            input_.releaseTouches();
            pause(PauseReason::FocusLost);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            pause(PauseReason::Minimized);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            input_.pointerLeft();
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            pause(PauseReason::Hidden);
            break;
        default:
            break;
        }
        break;
    default:
        input_.handleDeviceEvent(e);
        break;
    }
}

void FrameStep::logicFrame() {
    game_.beginLogicFrame(pause_.pausedMs());
    windowLog_.update();
    engine::Stage* stage = game_.display().stage();
    input_.takeScriptEntries();
    game_.autoplay();
    input_.deliver(stage);
    game_.endLogicFrame();
    // A pause asked for in this frame begins now, so a screenshot of this frame shows it.
    beginPauseIfAsked();
    input_.refreshHover(); // what the frame opened or closed under a still pointer
    takeScreenshotsDue();
    const std::uint64_t frameLimit = game_.options().frames;
    if (frameLimit != 0 && game_.frames().frame() >= frameLimit) {
        quit_ = true;
    }
}

void FrameStep::takeScreenshotsDue() {
    const std::uint64_t frame = game_.frames().frame();
    bool drawn = false;
    for (; nextShot_ < shots_.size() && shots_[nextShot_].frame <= frame; ++nextShot_) {
        if (shots_[nextShot_].frame != frame) {
            continue; // asked for before the first frame
        }
        if (!drawn) {
            game_.display().drawFrame();
            drawn = true;
        }
        const std::string& path = shots_[nextShot_].path;
        if (game_.writeScreenshot(path)) {
            game_.log().record("screenshot " + path);
        } else {
            game_.log().diagnostic("cannot write the screenshot " + path + ": " + SDL_GetError());
            status_ = 1;
        }
    }
}

void FrameStep::beginPauseIfAsked() {
    if (!pause_.isAsked()) {
        return;
    }
    engine::Stage* stage = game_.display().stage();
    pause_.begin(stage);
    input_.dropForPause();
    input_.refreshHover();
}

void FrameStep::endHeadlessPause() {
    if (pause_.passScriptPause()) {
        return;
    }
    input_.useUpScriptPress();
    pause_.end();
}

} // namespace app
