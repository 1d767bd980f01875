#include "app/GamePause.h"

#include "app/ReplayRecorder.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"

#include <string>

namespace app {

namespace {

// How much a reason to pause tells: a window first hidden, then minimized, was minimized; one that lost
// the keyboard and then went out of sight is out of sight.
int weightOf(PauseReason reason) {
    switch (reason) {
    case PauseReason::Minimized:
        return 3;
    case PauseReason::Hidden:
    case PauseReason::Background:
        return 2;
    case PauseReason::FocusLost:
        return 1;
    case PauseReason::Key:
    case PauseReason::Script:
        break;
    }
    return 0;
}

} // namespace

const char* pauseReasonName(PauseReason reason) {
    switch (reason) {
    case PauseReason::Key:
        return "key";
    case PauseReason::Script:
        return "script";
    case PauseReason::FocusLost:
        return "focus-lost";
    case PauseReason::Hidden:
        return "hidden";
    case PauseReason::Background:
        return "background";
    case PauseReason::Minimized:
        return "minimized";
    }
    return "key";
}

GamePause::GamePause(engine::Log& log, const engine::FrameClock& frames, ReplayRecorder& recorder,
                     bool headless)
    : log_(log), frames_(frames), recorder_(recorder), headless_(headless) {}

void GamePause::ask(PauseReason reason) {
    if (paused_) {
        if (weightOf(reason) > weightOf(reason_)) {
            reason_ = reason;
            log_.record(std::string("paused ") + pauseReasonName(reason));
        }
        return;
    }
    if (!request_ || weightOf(reason) > weightOf(*request_)) {
        request_ = reason;
    }
}

void GamePause::askForScript(double seconds) {
    ask(PauseReason::Script);
    scriptSeconds_ = seconds;
}

void GamePause::begin(engine::Stage* stage) {
    paused_ = true;
    reason_ = *request_;
    request_.reset();
    if (reason_ != PauseReason::Script) {
        scriptSeconds_.reset(); // another reason came first in the same frame: a press ends it
    }
    frame_ = frames_.frame();
    started_ = Clock::now();
    log_.record(std::string("paused ") + pauseReasonName(reason_));
    if (stage != nullptr) {
        overlay_.show(*stage);
    }
}

void GamePause::end() {
    if (!paused_) {
        return;
    }
    const double seconds = scriptSeconds_.value_or(
        headless_ ? 0.0 : std::chrono::duration<double>(Clock::now() - started_).count());
    recorder_.pause(frame_, seconds);
    paused_ = false;
    scriptSeconds_.reset();
    overlay_.hide();
    log_.record("resumed");
}

bool GamePause::scriptPauseOver(Clock::time_point now) const {
    return scriptSeconds_ && std::chrono::duration<double>(now - started_).count() >= *scriptSeconds_;
}

bool GamePause::passScriptPause() {
    if (!scriptSeconds_) {
        return false;
    }
    pausedMs_ += *scriptSeconds_ * 1000.0;
    end();
    return true;
}

} // namespace app
