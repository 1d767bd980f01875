#pragma once

#include "app/FramePacer.h"

namespace app {

class FrameStep;
class GameRunner;

// Runs a FrameStep of the game in a desktop window until it says the program is done: drawing is paced by
// vsync where the first presents show it is really in effect, else by sleeping to the display's refresh rate;
// while paused it sleeps until an event comes (briefly while the paused picture shows, longer while the
// window cannot be seen). Logs how drawing is paced ("pacing vsync 60 Hz"), once.
class WindowDriver {
public:
    WindowDriver(FrameStep& step, GameRunner& game);

    void run();

private:
    void logPacing();

    FrameStep& step_;
    GameRunner& game_;
    FramePacer pacer_;
};

} // namespace app
