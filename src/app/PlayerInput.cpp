#include "app/PlayerInput.h"

#include "app/GamePause.h"
#include "app/ReplayRecorder.h"
#include "app/WindowModeLog.h"
#include "engine/core/FrameClock.h"
#include "engine/display/Stage.h"
#include "engine/platform/SdlDisplayHost.h"
#include "game/ApplicationFacade.h"

#include <algorithm>
#include <cstdint>

namespace app {

namespace {
constexpr int KEY_TOUCH_ID = 1000;
constexpr int SCRIPT_TOUCH_ID = 2000;
constexpr int FINGER_TOUCH_ID = 3000;
// More than a flick of a free-spinning wheel gives in one event; a wilder number is cut to it.
constexpr float MAX_NOTCHES_AT_ONCE = 100;
} // namespace

PlayerInput::PlayerInput(engine::SdlDisplayHost& display, const engine::FrameClock& frames,
                         ReplayRecorder& recorder, GamePause& pause, WindowModeLog& windowLog,
                         std::vector<engine::InputScriptEntry> script)
    : display_(display), frames_(frames), recorder_(recorder), pause_(pause), windowLog_(windowLog),
      script_(std::move(script)) {}

PlayerInput::~PlayerInput() {
    for (auto& [id, pad] : controllers_) {
        SDL_GameControllerClose(pad);
    }
}

void PlayerInput::handleDeviceEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        if (e.key.repeat == 0) {
            if (const auto action = actionForKey(e.key.keysym.sym, e.key.keysym.mod)) {
                onAction(*action);
            }
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (const auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
            SDL_GameControllerClose(it->second);
            controllers_.erase(it);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (const auto action = actionForControllerButton(e.cbutton.button)) {
            onAction(*action);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        onMouse(e);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        onFinger(e);
        break;
    case SDL_MOUSEWHEEL:
        onWheel(e.wheel);
        break;
    default:
        break;
    }
}

void PlayerInput::onMouse(const SDL_Event& e) {
    if (e.button.which == SDL_TOUCH_MOUSEID) {
        return; // touches arrive as finger events
    }
    if (pause_.isPaused()) {
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
            pause_.end(); // the click goes on and is not a tap
        }
        return;
    }
    engine::TouchPhase phase = engine::TouchPhase::Moved;
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (e.button.button != SDL_BUTTON_LEFT) {
            return;
        }
        phase = engine::TouchPhase::Began;
        mouseDown_ = true;
    } else if (e.type == SDL_MOUSEBUTTONUP) {
        if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) {
            return;
        }
        phase = engine::TouchPhase::Ended;
        mouseDown_ = false;
    }
    const int mx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
    const int my = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
    const engine::Point p = display_.windowToStage(mx, my);
    pointer_ = p; // the hover look follows at the end of the frame
    if (e.type == SDL_MOUSEMOTION && !mouseDown_) {
        return; // a pointer moving with no button held is no touch
    }
    pending_.push_back({PendingInput::Kind::Touch, 0, 0, phase, p.x, p.y});
}

void PlayerInput::onFinger(const SDL_Event& e) {
    if (pause_.isPaused()) {
        if (e.type == SDL_FINGERDOWN) {
            pause_.end();
        }
        return;
    }
    if (display_.stage() == nullptr) {
        return;
    }
    const engine::TouchPhase phase = e.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                              : engine::TouchPhase::Moved;
    const int finger = static_cast<int>(static_cast<std::uint64_t>(e.tfinger.fingerId) % 998);
    // Finger positions are shares of the whole window: through the letterbox like the mouse.
    int ww = display_.outputWidth(), wh = display_.outputHeight();
    if (display_.window() != nullptr) {
        SDL_GetWindowSize(display_.window(), &ww, &wh);
    }
    const engine::Point p = display_.windowToStage(e.tfinger.x * ww, e.tfinger.y * wh);
    pending_.push_back({PendingInput::Kind::Touch, FINGER_TOUCH_ID + finger, 1 + finger, phase, p.x, p.y});
}

void PlayerInput::onWheel(const SDL_MouseWheelEvent& wheel) {
    if (wheel.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    // Down and right count onward; a wheel set to turn the other way ("natural" scrolling) says so.
    const float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    const float turn = (wheel.preciseX - wheel.preciseY) * flip;
    if (turn * wheelTravel_ < 0) {
        wheelTravel_ = 0; // turned back: what fell short of a notch the other way is let go
    }
    wheelTravel_ = std::clamp(wheelTravel_ + turn, -MAX_NOTCHES_AT_ONCE, MAX_NOTCHES_AT_ONCE);
    const int notches = static_cast<int>(wheelTravel_); // whole notches; the rest waits for the next turn
    wheelTravel_ -= static_cast<float>(notches);
    if (notches != 0) {
        onScroll(notches);
    }
}

void PlayerInput::onScroll(int notches) {
    if (pause_.isPaused()) {
        return; // the wheel is no press: the pause stays and nothing scrolls
    }
    PendingInput input;
    input.kind = PendingInput::Kind::Scroll;
    input.notches = notches;
    pending_.push_back(input);
}

void PlayerInput::onAction(DeviceAction action) {
    if (action == DeviceAction::ToggleFullscreen) {
        display_.setFullscreen(!display_.isFullscreen());
        windowLog_.update();
        return;
    }
    if (pause_.isPaused()) {
        if (action == DeviceAction::Tap || action == DeviceAction::Confirm || action == DeviceAction::Back ||
            action == DeviceAction::Pause) {
            pause_.end(); // the press goes on and reaches nothing else
        }
        return;
    }
    if (action == DeviceAction::Pause) {
        pause_.ask(PauseReason::Key);
        return;
    }
    PendingInput input;
    input.kind = PendingInput::Kind::Action;
    input.id = KEY_TOUCH_ID;
    input.action = action;
    pending_.push_back(input);
}

void PlayerInput::takeScriptEntries() {
    const std::uint64_t frame = frames_.frame();
    while (scriptCursor_ < script_.size() && script_[scriptCursor_].frame < frame) {
        ++scriptCursor_; // before the first frame: never delivered
    }
    for (; scriptCursor_ < script_.size() && script_[scriptCursor_].frame == frame; ++scriptCursor_) {
        const engine::InputScriptEntry& e = script_[scriptCursor_];
        using Kind = engine::InputScriptEntry::Kind;
        if (e.kind == Kind::Key) {
            if (const auto action = actionForKeyName(e.key)) {
                onAction(*action);
            }
            continue;
        }
        if (e.kind == Kind::Pause) {
            pause_.askForScript(e.seconds);
            continue;
        }
        if (e.kind == Kind::Pointer) {
            pointer_ = display_.pixelsToStage(e.x, e.y);
            continue; // lit at the end of the frame, like a real pointer
        }
        if (e.kind == Kind::Wheel) {
            onScroll(e.notches);
            continue;
        }
        const engine::Point p = display_.pixelsToStage(e.x, e.y);
        PendingInput input{
            PendingInput::Kind::Touch, SCRIPT_TOUCH_ID + e.id, e.id, engine::TouchPhase::Began, p.x, p.y};
        input.scriptPixels = std::pair{e.x, e.y};
        switch (e.kind) {
        case Kind::Began:
        case Kind::Tap:
            input.phase = engine::TouchPhase::Began;
            break;
        case Kind::Moved:
            input.phase = engine::TouchPhase::Moved;
            break;
        default:
            input.phase = engine::TouchPhase::Ended;
            break;
        }
        pending_.push_back(input);
        if (e.kind == Kind::Tap) {
            input.phase = engine::TouchPhase::Ended;
            pending_.push_back(input);
        }
    }
}

void PlayerInput::useUpScriptPress() {
    if (scriptCursor_ >= script_.size()) {
        return;
    }
    const engine::InputScriptEntry& next = script_[scriptCursor_];
    using Kind = engine::InputScriptEntry::Kind;
    const bool press =
        next.kind == Kind::Tap || next.kind == Kind::Began ||
        (next.kind == Kind::Key && next.key != "f11" && next.key != "left" && next.key != "right");
    if (press) {
        ++scriptCursor_;
    }
}

void PlayerInput::deliver(engine::Stage* stage) {
    if (stage == nullptr) {
        pending_.clear();
        return;
    }
    const double toPixelsX = display_.pixelWidth() / stage->stageWidth();
    const double toPixelsY = display_.pixelHeight() / stage->stageHeight();
    // What is delivered now; the game may ask for more (a pause) while it is being delivered.
    const std::vector<PendingInput> inputs = std::move(pending_);
    pending_.clear();
    for (const PendingInput& input : inputs) {
        if (input.kind == PendingInput::Kind::Touch) {
            const auto [px, py] =
                input.scriptPixels.value_or(std::pair{input.x * toPixelsX, input.y * toPixelsY});
            recorder_.touch(frames_.frame(), input.phase, px, py, input.recordId);
            stage->processTouch(input.id, input.phase, input.x, input.y);
            continue;
        }
        if (input.kind == PendingInput::Kind::Scroll) {
            recorder_.wheel(frames_.frame(), input.notches);
            game::ApplicationFacade::getInstance().sendNotification(game::ApplicationFacade::DEVICE_SCROLL,
                                                                    input.notches);
            continue;
        }
        deliverAction(*stage, input.action, input.id);
    }
}

void PlayerInput::deliverAction(engine::Stage& stage, DeviceAction action, int id) {
    recorder_.key(frames_.frame(), keyNameOf(action));
    game::ApplicationFacade& hub = game::ApplicationFacade::getInstance();
    switch (action) {
    case DeviceAction::Tap:
        stage.tapStage(id);
        break;
    case DeviceAction::Back:
        hub.sendNotification(game::ApplicationFacade::DEVICE_BACK);
        break;
    case DeviceAction::Confirm:
        hub.sendNotification(game::ApplicationFacade::DEVICE_CONFIRM);
        break;
    case DeviceAction::PageLeft:
        hub.sendNotification(game::ApplicationFacade::DEVICE_PAGE_LEFT);
        break;
    case DeviceAction::PageRight:
        hub.sendNotification(game::ApplicationFacade::DEVICE_PAGE_RIGHT);
        break;
    case DeviceAction::Pause:
    case DeviceAction::ToggleFullscreen:
        break; // the loop's own, never queued
    }
}

void PlayerInput::releaseTouches() {
    mouseDown_ = false;
    if (engine::Stage* stage = display_.stage()) {
        stage->cancelTouches();
    }
}

void PlayerInput::dropForPause() {
    pending_.clear();
    releaseTouches();
}

void PlayerInput::refreshHover() {
    engine::Stage* stage = display_.stage();
    if (stage == nullptr) {
        display_.setHandCursor(false);
        return;
    }
    const bool resting = pointer_ && !pause_.isPaused() && !mouseDown_;
    hover_.update(*stage, resting ? pointer_ : std::nullopt);
    display_.setHandCursor(hover_.button() != nullptr);
}

} // namespace app
