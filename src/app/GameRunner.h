#pragma once

#include "app/AppOptions.h"
#include "app/DeviceActions.h"
#include "app/PauseOverlay.h"
#include "app/ReplayRecorder.h"
#include "engine/display/Touch.h"
#include "engine/platform/AppShell.h"
#include "engine/platform/InputScript.h"
#include "engine/ui/PointerHover.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class FrameClock;
class Log;
class SdlDisplayHost;
class Stage;
} // namespace engine

namespace app {

// Runs the game: the window (or its headless stand-in), the outside world the game is given, and the
// fixed 60 Hz logic loop. Per logic frame: input, due timers, enter-frame handlers, the tween clock; then
// drawing once per display refresh (headless: only for screenshots).
//
// The loop also does what a phone's runtime does for an app: it pauses the game when the window cannot be
// seen or loses the keyboard, when the system sends the app to the background, and on P or a gamepad's
// Start. While paused no logic frame runs at all (no clock, timer, tween or handler moves and no input
// reaches the stage); a click, Space, Enter or a gamepad's A goes on.
class GameRunner : public engine::AppShell {
public:
    explicit GameRunner(AppOptions options);
    // Returns the exit status: 0 after --frames frames or when the window is closed.
    int run();

    // At most this many logic frames catch up after a slow refresh; the rest of the lag is dropped.
    static constexpr int MAX_CATCH_UP_FRAMES = 4;

    void requestPause() override { pauseFor("key"); }
    void requestQuit() override { quit_ = true; }

private:
    struct PendingInput {
        enum class Kind { Touch, Action } kind;
        int id = 0;       // the stage's touch id
        int recordId = 0; // the ID a replay gives it
        engine::TouchPhase phase = engine::TouchPhase::Began;
        double x = 0, y = 0; // stage units
        DeviceAction action = DeviceAction::Tap;
        // Where a script put it, in window pixels, written to a replay as it stands.
        std::optional<std::pair<double, double>> scriptPixels = std::nullopt;
    };
    void collectSdlEvents();
    void waitForEvents(int timeoutMs);
    void handleEvent(const SDL_Event& e);
    void onAction(DeviceAction action);
    void deliverInput(engine::Stage& stage);
    void takeScriptEntries();
    // Headless: a pause that is not the script's own lasts until the script's next entry; a press there
    // (tap, began, key) goes on and is used up by it.
    void endHeadlessPause();
    // The button under a resting mouse pointer shows its hover look and the hand cursor; none while a
    // button is held, while paused, or with the pointer outside the window. Asked after every logic frame
    // (so once per frame however many mouse moves came) and when a pause begins.
    void refreshHover();
    void logWindowIfChanged();

    // Asks for a pause for this reason: it begins after the logic frame in progress (at once between
    // frames). A reason that tells more (minimized after hidden) replaces the one asked for, or is logged
    // as well while paused.
    void pauseFor(const std::string& reason);
    void beginPause();
    void resume();

    AppOptions options_;
    engine::Log* log_ = nullptr;
    engine::FrameClock* frames_ = nullptr;
    engine::SdlDisplayHost* display_ = nullptr;
    std::vector<PendingInput> pending_;
    bool mouseDown_ = false;
    std::optional<engine::Point> pointer_; // where the mouse pointer is on the stage
    engine::PointerHover hover_;
    bool quit_ = false;

    std::vector<engine::InputScriptEntry> script_;
    std::size_t scriptCursor_ = 0;

    bool paused_ = false;
    std::string pauseReason_;
    std::optional<std::string> pauseRequest_;
    std::optional<double> scriptPauseSeconds_; // a pause the script asked for, ending by itself
    std::chrono::steady_clock::time_point pauseStarted_;
    std::uint64_t pauseFrame_ = 0;
    double pausedMs_ = 0; // headless: wall-clock time spent paused, added to the virtual clock
    PauseOverlay overlay_;

    ReplayRecorder recorder_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    struct WindowState {
        int width = 0;
        int height = 0;
        bool fullscreen = false;
        bool operator==(const WindowState&) const = default;
    };
    std::optional<WindowState> loggedWindow_;
};

} // namespace app
