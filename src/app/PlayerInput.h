#pragma once

#include "app/DeviceActions.h"
#include "engine/display/Touch.h"
#include "engine/platform/InputScript.h"
#include "engine/ui/PointerHover.h"

#include <SDL.h>

#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
class FrameClock;
class SdlDisplayHost;
class Stage;
} // namespace engine

namespace app {

class GamePause;
class ReplayRecorder;
class WindowModeLog;

// What the player's devices and the input script give the game. The mouse, fingers, keys and gamepads
// become touches and actions, queued until the input phase of the next logic frame, where they reach the
// stage or the hub and go into the replay; the mouse wheel becomes a scroll by whole notches. While paused a
// press goes on and reaches nothing else, and the wheel does nothing. Also the hover look of the button
// under a resting mouse pointer, and the gamepads plugged in.
class PlayerInput {
public:
    PlayerInput(engine::SdlDisplayHost& display, const engine::FrameClock& frames, ReplayRecorder& recorder,
                GamePause& pause, WindowModeLog& windowLog, std::vector<engine::InputScriptEntry> script);
    ~PlayerInput();
    PlayerInput(const PlayerInput&) = delete;
    PlayerInput& operator=(const PlayerInput&) = delete;

    // An event of the mouse (its wheel too), a finger, the keyboard or a gamepad (a button, one plugged in or
    // out).
    void handleDeviceEvent(const SDL_Event& e);
    // The script's entries for the logic frame in progress, queued like the devices' input.
    void takeScriptEntries();
    // The input phase of the logic frame: everything queued reaches the stage (or the hub), in order.
    // Without a stage yet it is dropped.
    void deliver(engine::Stage* stage);
    // The mouse button and every touch on the stage are let go (the keyboard's focus is lost).
    void releaseTouches();
    // A pause begins: what came after the last frame belongs to the pause and is dropped.
    void dropForPause();
    // The mouse pointer left the window.
    void pointerLeft() { pointer_.reset(); }
    // The button under a resting mouse pointer shows its hover look and the hand cursor; none while a
    // button is held, while paused, or with the pointer outside the window. Asked after every logic frame
    // (so once per frame however many mouse moves came) and when a pause begins.
    void refreshHover();
    // Headless: a pause that is not the script's own lasts until the script's next entry; a press there
    // (tap, began, key) goes on and is used up by it.
    void useUpScriptPress();

private:
    struct PendingInput {
        enum class Kind { Touch, Action, Scroll } kind;
        int id = 0;       // the stage's touch id
        int recordId = 0; // the ID a replay gives it
        engine::TouchPhase phase = engine::TouchPhase::Began;
        double x = 0, y = 0; // stage units
        DeviceAction action = DeviceAction::Tap;
        int notches = 0; // Scroll: how far, positive down (or right)
        // Where a script put it, in window pixels, written to a replay as it stands.
        std::optional<std::pair<double, double>> scriptPixels = std::nullopt;
    };
    void onAction(DeviceAction action);
    void onMouse(const SDL_Event& e);
    void onFinger(const SDL_Event& e);
    void onWheel(const SDL_MouseWheelEvent& wheel);
    // A scroll by whole notches, positive down (or right), from the wheel or the script.
    void onScroll(int notches);
    void deliverAction(engine::Stage& stage, DeviceAction action, int id);

    engine::SdlDisplayHost& display_;
    const engine::FrameClock& frames_;
    ReplayRecorder& recorder_;
    GamePause& pause_;
    WindowModeLog& windowLog_;

    std::vector<PendingInput> pending_;
    bool mouseDown_ = false;
    std::optional<engine::Point> pointer_; // where the mouse pointer is on the stage
    // The wheel's turn short of a whole notch (a touchpad scrolls by small steps), positive down.
    float wheelTravel_ = 0;
    engine::PointerHover hover_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;

    std::vector<engine::InputScriptEntry> script_;
    std::size_t scriptCursor_ = 0;
};

} // namespace app
