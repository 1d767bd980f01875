#include "app/GameRunner.h"

#include "app/FrameStep.h"
#include "build/BuildInfo.h"
#include "engine/animation/TweenClock.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/SeededRandom.h"
#include "engine/core/TimerScheduler.h"
#include "engine/core/WallClock.h"
#include "engine/platform/AsyncSvgRasterizer.h"
#include "engine/platform/DeviceSettings.h"
#include "engine/platform/LogicFrame.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/SdlDisplayHost.h"
#include "engine/platform/SdlMixerAudioPlayer.h"
#include "engine/platform/Services.h"
#include "engine/platform/SharingService.h"
#include "engine/platform/ShuffledFinishOrder.h"
#include "engine/platform/UrlOpener.h"
#include "engine/store/KeyValueStore.h"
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

std::uint64_t seedOf(const AppOptions& options) {
    return options.seed.value_or(
        options.headless
            ? 1
            : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

} // namespace

GameRunner::GameRunner(AppOptions options)
    : options_(std::move(options)), log_(&frames_), seed_(seedOf(options_)), random_(seed_) {
    if (!openPlatform()) {
        return;
    }

    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The click that brings the window back from another one reaches the game: paused by the lost focus,
    // it goes on at once (and that click does nothing else), as a click on a paused game always does.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    engine::SdlDisplayHost::Options displayOptions{options_.headless, options_.width, options_.height,
                                                   "Tumbloq Ninja"};
    openDisplay(displayOptions);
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
    openPlatformServices(wallClock);
    services_->settings = settings_.get();
    // Web pages open in the browser only with a window; headless runs note the address and open nothing.
    services_->urlOpener = options_.headless ? static_cast<engine::UrlOpener*>(&noBrowser_) : &browser_;
    // No analytics on a computer or a page; their games service is the local leaderboards kept in the saved
    // game.
    localGames_ = std::make_unique<game::LocalGamesService>();
    services_->onlineGames = localGames_.get();
    services_->sharing = sharing_.get();
    // The platform's drawer draws the pictures; --raster-shuffle takes them in a shuffled order instead.
    shuffledRaster_ =
        std::make_unique<engine::ShuffledFinishOrder>(*pictureDrawer_, options_.rasterShuffle.value_or(0));
    services_->svgRasterizer = options_.rasterShuffle
                                   ? static_cast<engine::AsyncSvgRasterizer*>(shuffledRaster_.get())
                                   : pictureDrawer_.get();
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

} // namespace app
