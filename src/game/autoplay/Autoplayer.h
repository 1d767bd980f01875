#pragma once

#include "engine/core/SeededRandom.h"
#include "engine/display/DisplayObject.h"
#include "engine/platform/Services.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

// Plays the game by itself for demos, soak tests and benchmarks: once per logic frame, in the input phase,
// it looks at the screen (or pop-up) on display as a player would and taps. Each screen's way of playing
// lives in its own strategy; the autoplayer gives them taps, a random source of its own (so the game's own
// random numbers are the same with and without it) and the log ("autoplay ..." lines).
class Autoplayer {
public:
    Autoplayer(engine::Services& services, std::uint64_t seed);

    // Called once per logic frame before the frame's timers and enter-frame handlers.
    void frame();

    // A touch that begins and ends this frame in the middle of the object (it presses buttons).
    void tapOn(const engine::DisplayObject& target);
    // A tap that reaches only the stage (like the Space bar): it jumps but presses no button.
    void tapStage();
    // Writes "autoplay <what>" to the log.
    void record(const std::string& what);
    engine::RandomSource& random() { return random_; }
    engine::Services& services() { return services_; }
    // Frames since the screen or pop-up on display changed.
    std::uint64_t framesOnScreen() const { return framesOnScreen_; }
    // Whether the shops have been visited since the last gate run began.
    bool hasShopped() const { return shopped_; }
    void setShopped(bool shopped) { shopped_ = shopped; }
    // Whether the laboratory has been visited since the last gate run began.
    bool hasVisitedLabor() const { return visitedLabor_; }
    void setVisitedLabor(bool visited) { visitedLabor_ = visited; }
    // Gate runs begun so far.
    int gamesStarted() const { return gamesStarted_; }
    // Whether the high score pop-up has been looked at since the last gate run began.
    bool hasSeenHighScore() const { return seenHighScore_; }
    void setSeenHighScore(bool seen) { seenHighScore_ = seen; }

private:
    engine::Services& services_;
    engine::SeededRandom random_;
    // The screen or pop-up on display at the last frame, while it lives.
    std::weak_ptr<const engine::DisplayObject> lastScreen_;
    std::uint64_t framesOnScreen_ = 0;
    bool shopped_ = false;
    bool visitedLabor_ = false;
    int gamesStarted_ = 0;
    bool runCounted_ = false;
    bool seenHighScore_ = false;
    int nextTouchId_ = 5000;
};

} // namespace game
