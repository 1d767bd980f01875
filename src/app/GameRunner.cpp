#include "app/GameRunner.h"

#include "engine/animation/TweenClock.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/SeededRandom.h"
#include "engine/core/TimerScheduler.h"
#include "engine/core/WallClock.h"
#include "engine/platform/DesktopSharingService.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/LogicFrame.h"
#include "engine/platform/SdlDisplayHost.h"
#include "engine/platform/SdlMixerAudioPlayer.h"
#include "engine/platform/Services.h"
#include "engine/platform/SqliteStore.h"
#include "engine/platform/UrlOpener.h"
#include "game/ApplicationFacade.h"
#include "game/SoundManager.h"
#include "game/TextureManager.h"
#include "game/TumbloqNinja.h"
#include "game/autoplay/Autoplayer.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace app {

namespace {
constexpr int KEY_TOUCH_ID = 1000;
constexpr int SCRIPT_TOUCH_ID = 2000;
constexpr int FINGER_TOUCH_ID = 3000;
} // namespace

GameRunner::GameRunner(AppOptions options) : options_(std::move(options)) {}

void GameRunner::collectSdlEvents(engine::SdlDisplayHost& display, bool& quit) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat != 0) {
                break;
            }
            if (e.key.keysym.sym == SDLK_SPACE || e.key.keysym.sym == SDLK_UP) {
                pending_.push_back(
                    {PendingTouch::Kind::KeyTap, KEY_TOUCH_ID, engine::TouchPhase::Began, 0, 0});
            } else if (e.key.keysym.sym == SDLK_ESCAPE) {
                quit = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            if (e.button.which == SDL_TOUCH_MOUSEID) {
                break; // touches arrive as finger events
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
            } else if (!mouseDown_) {
                break;
            }
            const int mx = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            const int my = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            const engine::Point p = display.windowToStage(mx, my);
            pending_.push_back({PendingTouch::Kind::Touch, 0, phase, p.x, p.y});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const engine::Stage* stage = display.stage();
            if (stage == nullptr) {
                break;
            }
            const engine::TouchPhase phase = e.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                             : e.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                                      : engine::TouchPhase::Moved;
            const int id = FINGER_TOUCH_ID + static_cast<int>(e.tfinger.fingerId % 1000);
            pending_.push_back({PendingTouch::Kind::Touch, id, phase, e.tfinger.x * stage->stageWidth(),
                                e.tfinger.y * stage->stageHeight()});
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                mouseDown_ = false;
                if (engine::Stage* stage = display.stage()) {
                    stage->cancelTouches();
                }
            }
            break;
        default:
            break;
        }
    }
}

void GameRunner::deliverInput(engine::Stage& stage) {
    for (const PendingTouch& t : pending_) {
        if (t.kind == PendingTouch::Kind::KeyTap) {
            stage.tapStage(t.id);
        } else {
            stage.processTouch(t.id, t.phase, t.x, t.y);
        }
    }
    pending_.clear();
}

int GameRunner::run() {
    engine::FrameClock frames;
    engine::Log log(&frames);
    if (!options_.logFile.empty()) {
        log.openFile(options_.logFile);
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    engine::SdlDisplayHost display({options_.headless, options_.width, options_.height, "Tumbloq Ninja"});

    engine::SystemWallClock systemClock;
    // Headless runs keep their own clock: it starts at the real time and moves 1/60 s per logic frame.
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
    engine::SqliteStoreProvider stores(saveDir, log);
    services.stores = &stores;
    // Web pages open in the browser only with a window; headless runs note the address and open nothing.
    engine::SdlUrlOpener browser;
    engine::RecordingUrlOpener noBrowser;
    services.urlOpener = options_.headless ? static_cast<engine::UrlOpener*>(&noBrowser) : &browser;
    // No analytics and no online games service on a computer. Sharing puts the message on the clipboard
    // (headless runs keep it) and the picture into the save folder.
    engine::DesktopSharingService sharing(saveDir, log, !options_.headless);
    services.sharing = &sharing;
    services.rasterThreads = options_.rasterThreads;
    // Sound only with a window: headless runs have no audio device and every sound stays silent.
    std::unique_ptr<engine::SdlMixerAudioPlayer> audio;
    if (!options_.headless) {
        audio = std::make_unique<engine::SdlMixerAudioPlayer>();
        services.audio = audio.get();
    }

    engine::InputScript script;
    if (!options_.inputFile.empty()) {
        script = engine::InputScript::load(options_.inputFile);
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
    bool quit = false;
    int status = 0;

    const auto logicFrame = [&] {
        engine::startLogicFrame(services);
        virtualClock.setNowMs(wallStart + frames.elapsedMs());
        if (!game) {
            game = std::make_unique<game::TumbloqNinja>(services);
        }
        engine::Stage* stage = display.stage();
        for (const engine::InputScriptEntry& e : script.entriesFor(frames.frame())) {
            const engine::Point p = display.pixelsToStage(e.x, e.y);
            const int id = SCRIPT_TOUCH_ID + e.id;
            using Kind = engine::InputScriptEntry::Kind;
            switch (e.kind) {
            case Kind::Began:
                pending_.push_back({PendingTouch::Kind::Touch, id, engine::TouchPhase::Began, p.x, p.y});
                break;
            case Kind::Moved:
                pending_.push_back({PendingTouch::Kind::Touch, id, engine::TouchPhase::Moved, p.x, p.y});
                break;
            case Kind::Ended:
                pending_.push_back({PendingTouch::Kind::Touch, id, engine::TouchPhase::Ended, p.x, p.y});
                break;
            case Kind::Tap:
                pending_.push_back({PendingTouch::Kind::Touch, id, engine::TouchPhase::Began, p.x, p.y});
                pending_.push_back({PendingTouch::Kind::Touch, id, engine::TouchPhase::Ended, p.x, p.y});
                break;
            case Kind::Key:
                pending_.push_back(
                    {PendingTouch::Kind::KeyTap, KEY_TOUCH_ID, engine::TouchPhase::Began, 0, 0});
                break;
            }
        }
        if (autoplayer) {
            autoplayer->frame();
        }
        if (stage != nullptr) {
            deliverInput(*stage);
        } else {
            pending_.clear();
        }
        engine::finishLogicFrame(services);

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
            quit = true;
        }
    };

    // The game's single instances hold textures, sounds and the open store: let them go while the
    // renderer, the audio device and the log they use still exist.
    struct Teardown {
        ~Teardown() {
            game::ApplicationFacade::resetInstance();
            game::TextureManager::resetInstance();
            game::SoundManager::resetInstance();
        }
    } teardown;

    if (options_.headless) {
        while (!quit) {
            collectSdlEvents(display, quit);
            logicFrame();
        }
        return status;
    }

    // A fixed 60 Hz logic step from an accumulator; drawing once per display refresh.
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double lag = 0;
    logicFrame(); // the first frame starts the game at once
    while (!quit) {
        collectSdlEvents(display, quit);
        const auto now = Clock::now();
        lag += std::chrono::duration<double>(now - last).count();
        last = now;
        int steps = 0;
        while (lag >= engine::FrameClock::FRAME_SECONDS && steps < MAX_CATCH_UP_FRAMES && !quit) {
            logicFrame();
            lag -= engine::FrameClock::FRAME_SECONDS;
            ++steps;
        }
        if (steps == MAX_CATCH_UP_FRAMES) {
            lag = std::min(lag, engine::FrameClock::FRAME_SECONDS);
        }
        display.drawFrame();
        display.present();
        if (!display.vsync()) {
            SDL_Delay(4);
        }
    }
    return status;
}

} // namespace app
