#pragma once

namespace engine {

// The program around the game: what the game may ask of the loop that runs it.
class AppShell {
public:
    virtual ~AppShell() = default;
    // Called when the player asks to pause from inside the game (Back during play); the loop pauses after
    // the logic frame in progress.
    virtual void requestPause() = 0;
    // Called when the player chose to quit; the program ends after the logic frame in progress, with
    // everything saved.
    virtual void requestQuit() = 0;
};

// A shell for tests: counts what was asked.
class RecordingAppShell : public AppShell {
public:
    void requestPause() override { ++pauseRequests; }
    void requestQuit() override { ++quitRequests; }
    int pauseRequests = 0;
    int quitRequests = 0;
};

} // namespace engine
