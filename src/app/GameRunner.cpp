#include "app/GameRunner.h"
#include "app/PicturesFolder.h"

#include "app/DesktopSettings.h"
#include "app/FrameStep.h"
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

namespace app {

namespace {

// The saved game's folder: --save-dir, else the user's data folder.
std::string saveFolderOf(const AppOptions& options, engine::Log& log) {
    if (!options.saveDir.empty()) {
        return options.saveDir;
    }
    if (char* prefPath = SDL_GetPrefPath("Tumbloq", "TumbloqNinja")) {
        std::string folder = prefPath;
        SDL_free(prefPath);
        return folder;
    }
    log.diagnostic(std::string("no user data folder (") + SDL_GetError() + "); the game is saved in ./save");
    return "./save";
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
    if (!options_.logFile.empty()) {
        log_.openFile(options_.logFile);
    }
    saveDir_ = saveFolderOf(options_, log_);
    windowSettingsPath_ = saveDir_ + "/" + WindowSettings::FILE_NAME;

    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    engine::SdlDisplayHost::Options displayOptions{options_.headless, options_.width, options_.height,
                                                   "Tumbloq Ninja"};
    if (!options_.headless) {
        // The window comes back where and as the player left it; --size still sets its size.
        const WindowSettings settings = WindowSettings::load(windowSettingsPath_);
        if (options_.width == 0 && settings.width) {
            displayOptions.width = *settings.width;
            displayOptions.height = *settings.height;
        }
        displayOptions.x = settings.x;
        displayOptions.y = settings.y;
        displayOptions.fullscreen = settings.fullscreen;
    }
    display_ = std::make_unique<engine::SdlDisplayHost>(displayOptions);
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
    stores_ = std::make_unique<engine::SqliteStoreProvider>(saveDir_, log_);
    services_->stores = stores_.get();
    settings_ = std::make_unique<DesktopSettings>(windowSettingsPath_, log_);
    services_->settings = settings_.get();
    // Web pages open in the browser only with a window; headless runs note the address and open nothing.
    services_->urlOpener = options_.headless ? static_cast<engine::UrlOpener*>(&noBrowser_) : &browser_;
    // No analytics on a computer; its games service is the local leaderboards kept in the saved game.
    // Sharing puts the message on the clipboard (headless runs keep it) and the picture into the pictures
    // folder; headless runs use only an XDG_PICTURES_DIR that is set, else the save folder.
    localGames_ = std::make_unique<game::LocalGamesService>();
    services_->onlineGames = localGames_.get();
    sharing_ = std::make_unique<engine::DesktopSharingService>(picturesFolder(!options_.headless, saveDir_),
                                                               log_, wallClock, !options_.headless);
    services_->sharing = sharing_.get();
    services_->rasterThreads = options_.rasterThreads;
    // Sound only with a window: headless runs have no audio device and every sound stays silent.
    if (!options_.headless) {
        audio_ = std::make_unique<engine::SdlMixerAudioPlayer>();
        services_->audio = audio_.get();
    }

    if (!options_.inputFile.empty()) {
        script_ = engine::InputScript::load(options_.inputFile).entries();
    }
    if (!options_.recordFile.empty() && !recorder_.open(options_.recordFile, seed_, display_->pixelWidth(),
                                                        display_->pixelHeight(), game::build::VERSION)) {
        log_.diagnostic("cannot write the replay " + options_.recordFile);
        return;
    }
    if (options_.autoplay) {
        autoplayer_ = std::make_unique<game::Autoplayer>(*services_, seed_ ^ 0x9e3779b97f4a7c15ULL);
    }
    ready_ = true;
}

GameRunner::~GameRunner() {
    if (!options_.headless) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // The game's single instances hold textures, sounds and the open store.
    game::ApplicationFacade::resetInstance();
    game::TextureManager::resetInstance();
    game::SoundManager::resetInstance();
}

int GameRunner::run() {
    if (!ready_) {
        return 1;
    }
    FrameStep step(*this);
    if (options_.headless) {
        // One logic frame after another on the virtual clock, as fast as the CPU allows.
        while (step.step().next != FrameStep::Result::Next::Done) {
        }
        return step.exitStatus();
    }
    WindowDriver(step, *this).run();
    saveWindowPlacement();
    return step.exitStatus();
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
    if (!settings.save(windowSettingsPath_)) {
        log_.diagnostic("cannot write the window settings " + windowSettingsPath_);
    }
}

} // namespace app
