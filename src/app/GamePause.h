#pragma once

#include "app/PauseOverlay.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace engine {
class FrameClock;
class Log;
class Stage;
} // namespace engine

namespace app {

class ReplayRecorder;

// Why the game paused; the log writes each as its word (pauseReasonName).
enum class PauseReason {
    Key,        // "key": P, a gamepad's Start, Back during play
    Script,     // "script": an input script's pause entry
    FocusLost,  // "focus-lost": the window lost the keyboard
    Hidden,     // "hidden": the window (or the page) cannot be seen
    Background, // "background": the system sent the app to the background
    Minimized,  // "minimized": the window was minimized
};

const char* pauseReasonName(PauseReason reason);

// The game's pause, which belongs to the loop: asked for (a key, the script, the window, the system or the
// driver), begun between logic frames, and ended by a press, by the driver, or when a script's pause has run
// its time. Beginning and ending are the log's "paused <reason>" and "resumed" lines; while paused the
// overlay lies over the stage, and each pause goes into the replay with its length.
class GamePause {
public:
    using Clock = std::chrono::steady_clock;

    GamePause(engine::Log& log, const engine::FrameClock& frames, ReplayRecorder& recorder, bool headless);

    // Asks for a pause for this reason: it begins after the logic frame in progress (at once between
    // frames). A reason that tells more (minimized after hidden) replaces the one asked for, or is logged
    // as well while paused.
    void ask(PauseReason reason);
    // The script asks for a pause that ends by itself after this long on the wall clock.
    void askForScript(double seconds);
    bool isAsked() const { return request_.has_value(); }

    // Begins the pause asked for, showing the overlay on the stage (if there is one yet).
    void begin(engine::Stage* stage);
    // Goes on (nothing when not paused).
    void end();
    bool isPaused() const { return paused_; }
    PauseReason reason() const { return reason_; }

    // A window run: the script's pause has lasted its time.
    bool scriptPauseOver(Clock::time_point now) const;
    // Headless: a pause the script asked for passes at once, its length added to the time paused, and ends.
    // False (and nothing done) when the pause is not the script's.
    bool passScriptPause();
    // Headless: the wall-clock time the script's pauses took, which the virtual wall clock moves on by.
    double pausedMs() const { return pausedMs_; }

private:
    engine::Log& log_;
    const engine::FrameClock& frames_;
    ReplayRecorder& recorder_;
    bool headless_;

    bool paused_ = false;
    PauseReason reason_ = PauseReason::Key;
    std::optional<PauseReason> request_;
    std::optional<double> scriptSeconds_; // a pause the script asked for, ending by itself
    Clock::time_point started_;
    std::uint64_t frame_ = 0; // the logic frame after which the pause began
    double pausedMs_ = 0;
    PauseOverlay overlay_;
};

} // namespace app
