#include "app/GameRunner.h"
#include "app/PicturesFolder.h"

#include "app/DesktopSettings.h"
#include "app/FrameStep.h"
#include "app/HangUpSignal.h"
#include "app/SaveFolder.h"
#include "app/SavedGameSafety.h"
#include "app/WindowDriver.h"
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
#include "engine/platform/PngFile.h"
#include "engine/platform/SdlDisplayHost.h"
#include "engine/platform/SdlMixerAudioPlayer.h"
#include "engine/platform/Services.h"
#include "engine/platform/ShuffledFinishOrder.h"
#include "engine/platform/ThreadedSvgRasterizer.h"
#include "engine/platform/UrlOpener.h"
#include "engine/store/SqliteStore.h"
#include "game/ApplicationFacade.h"
#include "game/SoundManager.h"
#include "game/TextureManager.h"
#include "game/TumbloqNinja.h"
#include "game/autoplay/Autoplayer.h"
#include "game/mediators/gamecenter/LocalGamesService.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace app {

namespace {

// The usable area of every display, in SDL's order (SDL video is running).
std::vector<WindowSettings::DisplayArea> usableDisplayAreas() {
    std::vector<WindowSettings::DisplayArea> areas;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(i, &usable) == 0) {
            areas.push_back({usable.x, usable.y, usable.w, usable.h});
        }
    }
    return areas;
}

std::uint64_t seedOf(const AppOptions& options) {
    return options.seed.value_or(
        options.headless
            ? 1
            : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

} // namespace

GameRunner::GameRunner(AppOptions options)
    : options_(std::move(options)), log_(&frames_), seed_(seedOf(options_)), random_(seed_) {
    HangUpSignal::catchIt();
    if (!options_.logFile.empty()) {
        log_.openFile(options_.logFile);
    }
    std::string noUserFolder;
    saveDir_ = SaveFolder::of(options_, noUserFolder);
    if (!noUserFolder.empty()) {
        log_.diagnostic("no user data folder (" + noUserFolder + "); the game is saved in " + saveDir_);
    }
    windowSettingsPath_ = saveDir_ + "/" + WindowSettings::FILE_NAME;
    // The save folder is this run's before anything opens: a second game on it opens no window and no game.
    stores_ = std::make_unique<engine::SqliteStoreProvider>(saveDir_, log_);
    if (const std::optional<int> refused = claimSaveFolder(*stores_, log_, !options_.headless)) {
        notStartedStatus_ = *refused;
        return;
    }

    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The click that brings the window back from another one reaches the game: paused by the lost focus,
    // it goes on at once (and that click does nothing else), as a click on a paused game always does.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    engine::SdlDisplayHost::Options displayOptions{options_.headless, options_.width, options_.height,
                                                   "Tumbloq Ninja"};
    // SDL video while the window's place is chosen, so the displays can be asked; the display host keeps it.
    const bool videoForPlacement = !options_.headless && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The settings file is read once: the window's place (window runs) and the sound switch (every run).
    const WindowSettings savedSettings = WindowSettings::load(windowSettingsPath_, log_);
    if (!options_.headless) {
        // The window comes back where and as the player left it, fitted to the display it opens on (a
        // file from a larger screen, or written by hand); --size still sets its size.
        WindowSettings settings = savedSettings;
        if (options_.width == 0 && videoForPlacement) {
            settings = settings.fittedTo(usableDisplayAreas());
        }
        if (options_.width == 0 && settings.width) {
            displayOptions.width = *settings.width;
            displayOptions.height = *settings.height;
        }
        displayOptions.x = settings.x;
        displayOptions.y = settings.y;
        displayOptions.fullscreen = settings.fullscreen;
    }
    display_ = std::make_unique<engine::SdlDisplayHost>(displayOptions);
    if (videoForPlacement) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (SDL_Window* w = display_->window())
        setWindowIcon(w, log_);
    if (!options_.headless) {
        log_.record("renderer " + display_->rendererChoice());
    }
    // Making the renderer may hide and show the window again (a window recreated for OpenGL): what
    // happened to the window before the game begins is no reason to pause.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    if (!options_.headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log_.diagnostic(std::string("no gamepads: ") + SDL_GetError());
    }

    virtualClock_.setNowMs(std::floor(systemClock_.nowMs()));
    wallStart_ = virtualClock_.nowMs();
    engine::WallClock& wallClock =
        options_.headless ? static_cast<engine::WallClock&>(virtualClock_) : systemClock_;
    services_ = std::make_unique<engine::Services>(
        engine::Services{log_, frames_, wallClock, timers_, random_, tweens_, *display_});
    services_->stores = stores_.get();
    settings_ = std::make_unique<DesktopSettings>(windowSettingsPath_, log_, savedSettings.muted);
    services_->settings = settings_.get();
    // Web pages open in the browser only with a window; headless runs note the address and open nothing.
    services_->urlOpener = options_.headless ? static_cast<engine::UrlOpener*>(&noBrowser_) : &browser_;
    // No analytics on a computer; its games service is the local leaderboards kept in the saved game.
    // Sharing puts the message on the clipboard (headless runs keep it) and the picture into the pictures
    // folder; headless runs use only an XDG_PICTURES_DIR that is set, else the save folder.
    localGames_ = std::make_unique<game::LocalGamesService>();
    services_->onlineGames = localGames_.get();
    sharing_ = std::make_unique<engine::DesktopSharingService>(
        picturesFolder(!options_.headless, saveDir_, log_), log_, wallClock, !options_.headless);
    services_->sharing = sharing_.get();
    // The pictures are drawn by worker threads; --raster-shuffle takes them in a shuffled order instead.
    rasterWorkers_ = std::make_unique<engine::ThreadedSvgRasterizer>(options_.rasterThreads);
    shuffledRaster_ =
        std::make_unique<engine::ShuffledFinishOrder>(*rasterWorkers_, options_.rasterShuffle.value_or(0));
    services_->svgRasterizer = options_.rasterShuffle
                                   ? static_cast<engine::AsyncSvgRasterizer*>(shuffledRaster_.get())
                                   : rasterWorkers_.get();
    // Sound only with a window: headless runs have no audio device and every sound stays silent.
    if (!options_.headless) {
        audio_ = std::make_unique<engine::SdlMixerAudioPlayer>();
        services_->audio = audio_.get();
    }

    if (!options_.inputFile.empty()) {
        script_ = engine::InputScript::load(options_.inputFile).entries();
    }
    if (!options_.recordFile.empty() &&
        !recorder_.open(options_.recordFile, seed_, display_->pixelWidth(), display_->pixelHeight(),
                        game::build::VERSION, log_)) {
        return; // logged
    }
    if (options_.autoplay) {
        autoplayer_ = std::make_unique<game::Autoplayer>(*services_, seed_ ^ 0x9e3779b97f4a7c15ULL);
    }
    ready_ = true;
}

GameRunner::~GameRunner() {
    if (!options_.headless && display_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    letTheGameGo();
}

void GameRunner::letTheGameGo() {
    // The game's single instances hold textures, sounds and the open store.
    game::ApplicationFacade::resetInstance();
    game::TextureManager::resetInstance();
    game::SoundManager::resetInstance();
}

int GameRunner::run() {
    if (!ready_) {
        return notStartedStatus_;
    }
    FrameStep step(*this);
    if (options_.headless) {
        // One logic frame after another on the virtual clock, as fast as the CPU allows.
        while (step.step().next != FrameStep::Result::Next::Done) {
        }
        return finish(step.exitStatus());
    }
    WindowDriver(step, *this).run();
    saveWindowPlacement();
    return finish(step.exitStatus());
}

int GameRunner::finish(int status) {
    letTheGameGo();
    return reportUnsavedProgress(*stores_, log_, !options_.headless, display_->window(), status);
}

void GameRunner::beginLogicFrame(double pausedMs) {
    engine::startLogicFrame(*services_);
    virtualClock_.setNowMs(wallStart_ + frames_.elapsedMs() + pausedMs);
    if (!game_) {
        game_ = std::make_unique<game::TumbloqNinja>(*services_);
    }
}

void GameRunner::autoplay() {
    if (autoplayer_) {
        autoplayer_->frame();
    }
}

void GameRunner::endLogicFrame() {
    engine::finishLogicFrame(*services_);
}

bool GameRunner::writeScreenshot(const std::string& path) {
    return engine::savePng(display_->readPixels(), path);
}

void GameRunner::saveWindowPlacement() {
    WindowSettings settings;
    const engine::SdlDisplayHost::Placement placement = display_->placement();
    settings.width = placement.width;
    settings.height = placement.height;
    settings.x = placement.x;
    settings.y = placement.y;
    settings.fullscreen = placement.fullscreen;
    settings.muted = settings_->soundMuted();
    if (std::string error; !settings.save(windowSettingsPath_, error)) {
        log_.diagnostic("cannot write the window settings " + windowSettingsPath_ + ": " + error);
    }
}

} // namespace app
