#pragma once

#include "app/AppOptions.h"
#include "app/GamePause.h"
#include "app/LogicFrameAccumulator.h"
#include "app/PlayerInput.h"
#include "app/WindowModeLog.h"
#include "engine/platform/AppShell.h"

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace app {

class GameRunner;

// One frame of the program at a time, for a driver that calls step() until it says the program is done:
// the events that came, the logic frames that are due, drawing, the screenshots due and the reasons to end.
// A step never blocks; how long to wait before the next one is the driver's business (the result says
// why it may wait). Every piece of the loop's state lives here, so any outside loop can drive it: the
// headless loop, the window's loop, a page's animation frames.
//
// Per logic frame: input, due timers, enter-frame handlers, the tween clock. Headless runs take one logic
// frame per step on the virtual clock and draw only for screenshots; a run on the real clock takes the
// logic frames due since the last step (at most a few catch-up frames) and draws once.
//
// The step also does what a phone's runtime does for an app: it pauses the game when the window cannot be
// seen or loses the keyboard, when the system sends the app to the background, on P or a gamepad's Start,
// and when its driver asks. While paused no logic frame runs at all (no clock, timer, tween or handler moves
// and no input reaches the stage); a click, Space, Enter or a gamepad's A goes on.
class FrameStep : public engine::AppShell {
public:
    // What a step did, and so what its driver does before the next one.
    struct Result {
        enum class Next {
            Step, // nothing was shown: step again at once
            Pace, // a frame was presented: wait for the display's next refresh, then step
            Wait, // paused: sleep until an event comes or waitMs pass, then step
            Done, // the program has ended; exitStatus() says how
        };
        Next next = Next::Step;
        int waitMs = 0; // Wait: short while the paused picture shows, long while nothing of it can be seen
    };

    // How long a paused step lets its driver sleep: while the paused picture is drawn, and while nothing of
    // the window can be seen.
    static constexpr int WAIT_WHILE_SEEN_MS = 50;
    static constexpr int WAIT_WHILE_UNSEEN_MS = 250;

    // Steps the game that `game` built; made after it and let go before it.
    explicit FrameStep(GameRunner& game);
    ~FrameStep() override;
    FrameStep(const FrameStep&) = delete;
    FrameStep& operator=(const FrameStep&) = delete;

    // Advances the program by one step; once it returns Done it does nothing more.
    Result step();
    bool isDone() const { return quit_; }
    // 0 after --frames frames, when the window is closed, the program is asked to end (SIGTERM, SIGINT,
    // SIGHUP) or the player quits; 1 when a screenshot or the replay could not be written.
    int exitStatus() const;

    // A driver's word that the program went out of sight or into the background (a page hidden, like a
    // window minimized: PauseReason::Hidden): the same pause as the window's own events give, logged alike.
    // Asked between steps it begins at once, so that it lasts while nothing steps; before the first step,
    // where the first step takes it up.
    void pause(PauseReason reason);
    // Goes on, as a press while paused does (the log's "resumed").
    void resume() { pause_.end(); }
    bool isPaused() const { return pause_.isPaused(); }

    void requestPause() override { pause_.ask(PauseReason::Key); }
    void requestQuit() override { quit_ = true; }

private:
    Result stepOnVirtualClock();
    Result stepOnRealClock(bool first);
    void collectSdlEvents();
    void handleEvent(const SDL_Event& e);
    void logicFrame();
    void takeScreenshotsDue();
    // Begins the pause asked for, if any.
    void beginPauseIfAsked();
    // Headless: the script's pause passes at once; any other lasts until the script's next entry.
    void endHeadlessPause();

    GameRunner& game_;
    GamePause pause_;
    WindowModeLog windowLog_;
    PlayerInput input_;
    std::vector<ScreenshotRequest> shots_; // in frame order
    std::size_t nextShot_ = 0;
    LogicFrameAccumulator accumulator_;
    bool started_ = false;  // the first step has run
    bool stepping_ = false; // inside step(): a pause asked for begins where the step takes it up
    bool waited_ = false;   // the last step let the driver sleep: the lag counts from the next one
    bool quit_ = false;
    int status_ = 0;
};

} // namespace app
