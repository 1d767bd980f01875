#include "app/GameRunner.h"
#include "app/PicturesFolder.h"

#include "app/FramePacer.h"
#include "app/SavedGameSafety.h"
#include "app/WindowIcon.h"
#include "app/WindowSettings.h"
#include "build/BuildInfo.h"
#include "engine/animation/TweenClock.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/SeededRandom.h"
#include "engine/core/TimerScheduler.h"
#include "engine/core/WallClock.h"
#include "engine/platform/DesktopSharingService.h"
#include "engine/platform/LogicFrame.h"
#include "engine/platform/SdlDisplayHost.h"
#include "engine/platform/SdlMixerAudioPlayer.h"
#include "engine/platform/Services.h"
#include "engine/platform/UrlOpener.h"
#include "engine/store/SqliteStore.h"
#include "game/ApplicationFacade.h"
#include "game/SoundManager.h"
#include "game/TextureManager.h"
#include "game/TumbloqNinja.h"
#include "game/autoplay/Autoplayer.h"
#include "game/mediators/gamecenter/LocalGamesService.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace app {

namespace {
constexpr int KEY_TOUCH_ID = 1000;
constexpr int SCRIPT_TOUCH_ID = 2000;
constexpr int FINGER_TOUCH_ID = 3000;

using Clock = std::chrono::steady_clock;

// How much a reason to pause tells: a window first hidden, then minimized, was minimized; one that lost
// the keyboard and then went out of sight is out of sight.
int weightOf(const std::string& reason) {
    if (reason == "minimized") {
        return 3;
    }
    if (reason == "hidden" || reason == "background") {
        return 2;
    }
    return reason == "focus-lost" ? 1 : 0;
}

} // namespace

GameRunner::GameRunner(AppOptions options) : options_(std::move(options)) {}

void GameRunner::collectSdlEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        handleEvent(e);
    }
}

void GameRunner::waitForEvents(int timeoutMs) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeoutMs) != 0) {
        handleEvent(e);
        collectSdlEvents();
    }
}

void GameRunner::handleEvent(const SDL_Event& e) {
    engine::SdlDisplayHost& display = *display_;
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        quit_ = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        pauseFor("background");
        break;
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
    case SDL_MOUSEMOTION: {
        if (e.button.which == SDL_TOUCH_MOUSEID) {
            break; // touches arrive as finger events
        }
        if (paused_) {
            if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
                resume(); // the click goes on and is not a tap
            }
            break;
        }
        engine::TouchPhase phase = engine::TouchPhase::Moved;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            if (e.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            phase = engine::TouchPhase::Began;
            mouseDown_ = true;
        } else if (e.type == SDL_MOUSEBUTTONUP) {
            if (e.button.button != SDL_BUTTON_LEFT || !mouseDown_) {
                break;
            }
            phase = engine::TouchPhase::Ended;
            mouseDown_ = false;
        }
        const int mx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
        const int my = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
        const engine::Point p = display.windowToStage(mx, my);
        pointer_ = p; // the hover look follows at the end of the frame
        if (e.type == SDL_MOUSEMOTION && !mouseDown_) {
            break; // a pointer moving with no button held is no touch
        }
        pending_.push_back({PendingInput::Kind::Touch, 0, 0, phase, p.x, p.y});
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        if (paused_) {
            if (e.type == SDL_FINGERDOWN) {
                resume();
            }
            break;
        }
        const engine::Stage* stage = display.stage();
        if (stage == nullptr) {
            break;
        }
        const engine::TouchPhase phase = e.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                                  : engine::TouchPhase::Moved;
        const int finger = static_cast<int>(static_cast<std::uint64_t>(e.tfinger.fingerId) % 998);
        // Finger positions are shares of the whole window: through the letterbox like the mouse.
        int ww = display.outputWidth(), wh = display.outputHeight();
        if (display.window() != nullptr) {
            SDL_GetWindowSize(display.window(), &ww, &wh);
        }
        const engine::Point p = display.windowToStage(e.tfinger.x * ww, e.tfinger.y * wh);
        pending_.push_back(
            {PendingInput::Kind::Touch, FINGER_TOUCH_ID + finger, 1 + finger, phase, p.x, p.y});
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            mouseDown_ = false;
            if (engine::Stage* stage = display.stage()) {
                stage->cancelTouches();
            }
            pauseFor("focus-lost");
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            pauseFor("minimized");
            break;
        case SDL_WINDOWEVENT_LEAVE:
            pointer_.reset();
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            pauseFor("hidden");
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void GameRunner::onAction(DeviceAction action) {
    if (action == DeviceAction::ToggleFullscreen) {
        display_->setFullscreen(!display_->isFullscreen());
        logWindowIfChanged();
        return;
    }
    if (paused_) {
        if (action == DeviceAction::Tap || action == DeviceAction::Confirm || action == DeviceAction::Back ||
            action == DeviceAction::Pause) {
            resume(); // the press goes on and reaches nothing else
        }
        return;
    }
    if (action == DeviceAction::Pause) {
        pauseFor("key");
        return;
    }
    PendingInput input;
    input.kind = PendingInput::Kind::Action;
    input.id = KEY_TOUCH_ID;
    input.action = action;
    pending_.push_back(input);
}

void GameRunner::deliverInput(engine::Stage& stage) {
    const double toPixelsX = display_->pixelWidth() / stage.stageWidth();
    const double toPixelsY = display_->pixelHeight() / stage.stageHeight();
    game::ApplicationFacade& hub = game::ApplicationFacade::getInstance();
    // What is delivered now; the game may ask for more (a pause) while it is being delivered.
    const std::vector<PendingInput> inputs = std::move(pending_);
    pending_.clear();
    for (const PendingInput& input : inputs) {
        const std::uint64_t frame = frames_->frame();
        if (input.kind == PendingInput::Kind::Touch) {
            const auto [px, py] =
                input.scriptPixels.value_or(std::pair{input.x * toPixelsX, input.y * toPixelsY});
            recorder_.touch(frame, input.phase, px, py, input.recordId);
            stage.processTouch(input.id, input.phase, input.x, input.y);
            continue;
        }
        recorder_.key(frame, keyNameOf(input.action));
        switch (input.action) {
        case DeviceAction::Tap:
            stage.tapStage(input.id);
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
}

void GameRunner::takeScriptEntries() {
    const std::uint64_t frame = frames_->frame();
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
            pauseFor("script");
            scriptPauseSeconds_ = e.seconds;
            continue;
        }
        if (e.kind == Kind::Pointer) {
            pointer_ = display_->pixelsToStage(e.x, e.y);
            continue; // lit at the end of the frame, like a real pointer
        }
        const engine::Point p = display_->pixelsToStage(e.x, e.y);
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

void GameRunner::endHeadlessPause() {
    if (scriptPauseSeconds_) {
        pausedMs_ += *scriptPauseSeconds_ * 1000.0;
        resume();
        return;
    }
    if (scriptCursor_ < script_.size()) {
        const engine::InputScriptEntry& next = script_[scriptCursor_];
        using Kind = engine::InputScriptEntry::Kind;
        const bool press =
            next.kind == Kind::Tap || next.kind == Kind::Began ||
            (next.kind == Kind::Key && next.key != "f11" && next.key != "left" && next.key != "right");
        if (press) {
            ++scriptCursor_;
        }
    }
    resume();
}

void GameRunner::pauseFor(const std::string& reason) {
    if (paused_) {
        if (weightOf(reason) > weightOf(pauseReason_)) {
            pauseReason_ = reason;
            log_->record("paused " + reason);
        }
        return;
    }
    if (!pauseRequest_ || weightOf(reason) > weightOf(*pauseRequest_)) {
        pauseRequest_ = reason;
    }
}

void GameRunner::beginPause() {
    paused_ = true;
    pauseReason_ = *pauseRequest_;
    pauseRequest_.reset();
    if (pauseReason_ != "script") {
        scriptPauseSeconds_.reset();
    }
    pauseFrame_ = frames_->frame();
    pauseStarted_ = Clock::now();
    log_->record("paused " + pauseReason_);
    pending_.clear(); // what came after the last frame belongs to the pause
    mouseDown_ = false;
    if (engine::Stage* stage = display_->stage()) {
        stage->cancelTouches();
        overlay_.show(*stage);
    }
    refreshHover();
}

void GameRunner::resume() {
    if (!paused_) {
        return;
    }
    const double seconds = scriptPauseSeconds_.value_or(
        options_.headless ? 0.0 : std::chrono::duration<double>(Clock::now() - pauseStarted_).count());
    recorder_.pause(pauseFrame_, seconds);
    paused_ = false;
    scriptPauseSeconds_.reset();
    overlay_.hide();
    log_->record("resumed");
}

void GameRunner::refreshHover() {
    engine::Stage* stage = display_->stage();
    if (stage == nullptr) {
        display_->setHandCursor(false);
        return;
    }
    const bool resting = pointer_ && !paused_ && !mouseDown_;
    hover_.update(*stage, resting ? pointer_ : std::nullopt);
    display_->setHandCursor(hover_.button() != nullptr);
}

void GameRunner::logWindowIfChanged() {
    const WindowState now{display_->outputWidth(), display_->outputHeight(), display_->isFullscreen()};
    if (loggedWindow_ && *loggedWindow_ == now) {
        return;
    }
    loggedWindow_ = now;
    log_->record("window " + std::to_string(now.width) + "x" + std::to_string(now.height) +
                 (now.fullscreen ? " fullscreen" : " windowed"));
}

int GameRunner::run() {
    engine::FrameClock frames;
    engine::Log log(&frames);
    frames_ = &frames;
    log_ = &log;
    if (!options_.logFile.empty()) {
        log.openFile(options_.logFile);
    }
    std::string saveDir = options_.saveDir;
    if (saveDir.empty()) {
        if (char* prefPath = SDL_GetPrefPath("Tumbloq", "TumbloqNinja")) {
            saveDir = prefPath;
            SDL_free(prefPath);
        } else {
            log.diagnostic(std::string("no user data folder (") + SDL_GetError() +
                           "); the game is saved in ./save");
            saveDir = "./save";
        }
    }
    const std::string windowSettingsPath = saveDir + "/" + WindowSettings::FILE_NAME;
    // The save folder is this run's before anything opens: a second game on it opens no window and no game.
    engine::SqliteStoreProvider stores(saveDir, log);
    if (const std::optional<int> refused = claimSaveFolder(stores, log, !options_.headless)) {
        return *refused;
    }

    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    engine::SdlDisplayHost::Options displayOptions{options_.headless, options_.width, options_.height,
                                                   "Tumbloq Ninja"};
    if (!options_.headless) {
        // The window comes back where and as the player left it; --size still sets its size.
        const WindowSettings settings = WindowSettings::load(windowSettingsPath);
        if (options_.width == 0 && settings.width) {
            displayOptions.width = *settings.width;
            displayOptions.height = *settings.height;
        }
        displayOptions.x = settings.x;
        displayOptions.y = settings.y;
        displayOptions.fullscreen = settings.fullscreen;
    }
    engine::SdlDisplayHost display(displayOptions);
    if (SDL_Window* w = display.window())
        setWindowIcon(w, log);
    display_ = &display;
    if (!options_.headless) {
        log.record("renderer " + display.rendererChoice());
    }
    // Making the renderer may hide and show the window again (a window recreated for OpenGL): what
    // happened to the window before the game begins is no reason to pause.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    if (!options_.headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log.diagnostic(std::string("no gamepads: ") + SDL_GetError());
    }

    engine::SystemWallClock systemClock;
    // Headless runs keep their own clock: it starts at the real time and moves 1/60 s per logic frame, and
    // on through a pause as a real clock would.
    engine::ManualWallClock virtualClock(std::floor(systemClock.nowMs()));
    engine::WallClock& wallClock =
        options_.headless ? static_cast<engine::WallClock&>(virtualClock) : systemClock;
    const double wallStart = virtualClock.nowMs();

    engine::TimerScheduler timers(0);
    const std::uint64_t seed = options_.seed.value_or(
        options_.headless
            ? 1
            : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    engine::SeededRandom random(seed);
    engine::TweenClock tweens;
    engine::Services services{log, frames, wallClock, timers, random, tweens, display};
    services.shell = this;
    services.stores = &stores;
    // Web pages open in the browser only with a window; headless runs note the address and open nothing.
    engine::SdlUrlOpener browser;
    engine::RecordingUrlOpener noBrowser;
    services.urlOpener = options_.headless ? static_cast<engine::UrlOpener*>(&noBrowser) : &browser;
    // No analytics on a computer; its games service is the local leaderboards kept in the saved game.
    // Sharing puts the message on the clipboard (headless runs keep it) and the picture into the pictures
    // folder; headless runs use only an XDG_PICTURES_DIR that is set, else the save folder.
    game::LocalGamesService localGames;
    services.onlineGames = &localGames;
    engine::DesktopSharingService sharing(picturesFolder(!options_.headless, saveDir), log, wallClock,
                                          !options_.headless);
    services.sharing = &sharing;
    services.rasterThreads = options_.rasterThreads;
    // Sound only with a window: headless runs have no audio device and every sound stays silent.
    std::unique_ptr<engine::SdlMixerAudioPlayer> audio;
    if (!options_.headless) {
        audio = std::make_unique<engine::SdlMixerAudioPlayer>();
        services.audio = audio.get();
    }

    if (!options_.inputFile.empty()) {
        script_ = engine::InputScript::load(options_.inputFile).entries();
    }
    if (!options_.recordFile.empty() && !recorder_.open(options_.recordFile, seed, display.pixelWidth(),
                                                        display.pixelHeight(), game::build::VERSION)) {
        log.diagnostic("cannot write the replay " + options_.recordFile);
        return 1;
    }
    std::vector<ScreenshotRequest> shots = options_.screenshots;
    std::stable_sort(shots.begin(), shots.end(), [](const ScreenshotRequest& a, const ScreenshotRequest& b) {
        return a.frame < b.frame;
    });
    std::size_t nextShot = 0;

    std::unique_ptr<game::TumbloqNinja> game;
    std::unique_ptr<game::Autoplayer> autoplayer;
    if (options_.autoplay) {
        autoplayer = std::make_unique<game::Autoplayer>(services, seed ^ 0x9e3779b97f4a7c15ULL);
    }
    int status = 0;

    const auto logicFrame = [&] {
        engine::startLogicFrame(services);
        virtualClock.setNowMs(wallStart + frames.elapsedMs() + pausedMs_);
        if (!game) {
            game = std::make_unique<game::TumbloqNinja>(services);
        }
        logWindowIfChanged();
        engine::Stage* stage = display.stage();
        takeScriptEntries();
        if (autoplayer) {
            autoplayer->frame();
        }
        if (stage != nullptr) {
            deliverInput(*stage);
        } else {
            pending_.clear();
        }
        engine::finishLogicFrame(services);
        // A pause asked for in this frame begins now, so a screenshot of this frame shows it.
        if (pauseRequest_) {
            beginPause();
        }
        refreshHover(); // what the frame opened or closed under a still pointer

        bool drawn = false;
        while (nextShot < shots.size() && shots[nextShot].frame <= frames.frame()) {
            if (shots[nextShot].frame == frames.frame()) {
                if (!drawn) {
                    display.drawFrame();
                    drawn = true;
                }
                if (engine::savePng(display.readPixels(), shots[nextShot].path)) {
                    log.record("screenshot " + shots[nextShot].path);
                } else {
                    log.diagnostic("cannot write the screenshot " + shots[nextShot].path + ": " +
                                   SDL_GetError());
                    status = 1;
                }
            }
            ++nextShot;
        }
        if (options_.frames != 0 && frames.frame() >= options_.frames) {
            quit_ = true;
        }
    };

    // The game's single instances hold textures, sounds and the open store: let them go while the
    // renderer, the audio device and the log they use still exist.
    struct Teardown {
        void now() {
            game::ApplicationFacade::resetInstance();
            game::TextureManager::resetInstance();
            game::SoundManager::resetInstance();
        }
        ~Teardown() { now(); }
    } teardown;
    // The end of the run: the game lets go of its stores (writing everything saved), and what could not be
    // written is said last.
    const auto finishRun = [&](int runStatus) {
        teardown.now();
        return reportUnsavedProgress(stores, log, !options_.headless, display.window(), runStatus);
    };

    if (options_.headless) {
        while (!quit_) {
            collectSdlEvents();
            if (pauseRequest_ && !paused_) {
                beginPause();
            }
            if (paused_) {
                endHeadlessPause();
                continue;
            }
            logicFrame();
        }
        return finishRun(status);
    }

    // A fixed 60 Hz logic step from an accumulator; drawing once per display refresh, paced by vsync where
    // it is really in effect, else by sleeping to the refresh rate.
    FramePacer pacer(display.vsync(), display.refreshRate());
    const auto logPacing = [&] {
        log.record(std::string("pacing ") + (pacer.vsync() ? "vsync " : "timer ") +
                   std::to_string(pacer.refreshHz()) + " Hz");
    };
    auto last = Clock::now();
    double lag = 0;
    logicFrame(); // the first frame starts the game at once
    if (pacer.decided()) {
        logPacing();
    }
    while (!quit_) {
        collectSdlEvents();
        logWindowIfChanged();
        if (pauseRequest_ && !paused_) {
            beginPause();
        }
        if (paused_) {
            if (scriptPauseSeconds_ &&
                std::chrono::duration<double>(Clock::now() - pauseStarted_).count() >= *scriptPauseSeconds_) {
                resume();
                continue;
            }
            // Paused: draw the still picture only when it can be seen, and sleep until something happens.
            const bool visible =
                !display.isMinimized() && !display.isHidden() && pauseReason_ != "background";
            if (visible) {
                display.drawFrame();
                display.present();
            }
            waitForEvents(visible ? 50 : 250);
            last = Clock::now();
            lag = 0;
            pacer.restart();
            continue;
        }
        const auto now = Clock::now();
        lag += std::chrono::duration<double>(now - last).count();
        last = now;
        int steps = 0;
        while (lag >= engine::FrameClock::FRAME_SECONDS && steps < MAX_CATCH_UP_FRAMES && !quit_ &&
               !paused_) {
            logicFrame();
            lag -= engine::FrameClock::FRAME_SECONDS;
            ++steps;
        }
        if (steps == MAX_CATCH_UP_FRAMES) {
            lag = std::min(lag, engine::FrameClock::FRAME_SECONDS);
        }
        if (paused_ || quit_) {
            continue;
        }
        display.drawFrame();
        display.present();
        if (pacer.presented(Clock::now())) {
            logPacing();
        }
        pacer.waitForNextRefresh();
    }
    WindowSettings settings;
    const engine::SdlDisplayHost::Placement placement = display.placement();
    settings.width = placement.width;
    settings.height = placement.height;
    settings.x = placement.x;
    settings.y = placement.y;
    settings.fullscreen = placement.fullscreen;
    if (!settings.save(windowSettingsPath)) {
        log.diagnostic("cannot write the window settings " + windowSettingsPath);
    }
    for (auto& [id, pad] : controllers_) {
        SDL_GameControllerClose(pad);
    }
    controllers_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return finishRun(status);
}

} // namespace app
