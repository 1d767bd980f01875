#pragma once

// The real game on a headless display (SDL's software renderer drawing into a surface in memory), with the
// program's own services, stepped logic frame by logic frame in the program's order. Benchmarks use it to
// draw real frames and to time the real start-up.

#include "engine/animation/TweenClock.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/SeededRandom.h"
#include "engine/core/TimerScheduler.h"
#include "engine/core/WallClock.h"
#include "engine/platform/LogicFrame.h"
#include "engine/platform/SdlDisplayHost.h"
#include "engine/platform/Services.h"
#include "engine/platform/ThreadedSvgRasterizer.h"
#include "engine/platform/UrlOpener.h"
#include "engine/store/SqliteStore.h"
#include "game/ApplicationFacade.h"
#include "game/SoundManager.h"
#include "game/TextureManager.h"
#include "game/TumbloqNinja.h"
#include "game/autoplay/Autoplayer.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/mediators/PopUpMediator.h"
#include "game/model/DataProxy.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

namespace bench {

class GameOnScreen {
public:
    // A fresh saved game in a folder of its own; the game starts in the first logic frame.
    GameOnScreen(int width, int height, int rasterThreads = 0)
        : saveDir_(std::filesystem::temp_directory_path() /
                   ("tn-bench-" + std::to_string(::getpid()) + "-" + std::to_string(serial()++))),
          stores_((std::filesystem::remove_all(saveDir_), saveDir_.string()), log_),
          display_(engine::SdlDisplayHost::Options{.headless = true, .width = width, .height = height}),
          services_{log_, frames_, wallClock_, timers_, random_, tweens_, display_},
          rasterizer_(rasterThreads) {
        log_.setFrameClock(&frames_);
        services_.stores = &stores_;
        services_.urlOpener = &urlOpener_;
        services_.svgRasterizer = &rasterizer_;
        game::ApplicationFacade::resetInstance();
        game::TextureManager::resetInstance();
        engine::startLogicFrame(services_);
        wallClock_.setNowMs(wallStart_ + frames_.elapsedMs());
        game::ApplicationFacade::getInstance().setServices(&services_);
        root_ = std::make_unique<game::TumbloqNinja>(services_);
        engine::finishLogicFrame(services_);
    }
    ~GameOnScreen() {
        autoplayer_.reset();
        root_.reset();
        game::ApplicationFacade::resetInstance();
        game::TextureManager::resetInstance();
        game::SoundManager::resetInstance();
        std::error_code ec;
        std::filesystem::remove_all(saveDir_, ec);
    }
    GameOnScreen(const GameOnScreen&) = delete;
    GameOnScreen& operator=(const GameOnScreen&) = delete;

    // From now on the game plays by itself in each frame's input phase.
    void startAutoplay(std::uint64_t seed = 1) {
        autoplayer_ = std::make_unique<game::Autoplayer>(services_, seed);
    }

    void step() {
        engine::startLogicFrame(services_);
        wallClock_.setNowMs(wallStart_ + frames_.elapsedMs());
        if (autoplayer_) {
            autoplayer_->frame();
        }
        engine::finishLogicFrame(services_);
    }
    // Runs frames until the condition holds; false when it did not within `limit` frames.
    bool stepUntil(const std::function<bool()>& condition, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) {
                return true;
            }
            step();
        }
        return condition();
    }
    bool onMainMenu() { return hub().hasMediator("ScreenMainMenue") && !fading(); }
    // A screen change (the black layer) or the loading pop-up is on display.
    bool fading() {
        auto core = std::dynamic_pointer_cast<game::CoreGameMediator>(
            hub().retrieveMediator(game::CoreGameMediator::NAME));
        auto popUps =
            std::dynamic_pointer_cast<game::PopUpMediator>(hub().retrieveMediator(game::PopUpMediator::NAME));
        return !core || !core->navigator() || (popUps && popUps->loadingPopUp()) ||
               (core->blackLayer() && core->blackLayer()->visible());
    }
    std::shared_ptr<engine::DisplayObject> activeScreen() {
        auto core = std::dynamic_pointer_cast<game::CoreGameMediator>(
            hub().retrieveMediator(game::CoreGameMediator::NAME));
        return core && core->navigator() ? core->navigator()->activeScreen() : nullptr;
    }

    game::ApplicationFacade& hub() { return game::ApplicationFacade::getInstance(); }
    game::GameData& gameData() {
        return hub().retrieveProxyAs<game::DataProxy>(game::DataProxy::NAME)->gameData();
    }
    engine::SdlDisplayHost& display() { return display_; }
    engine::Services& services() { return services_; }
    engine::Log& log() { return log_; }

private:
    static std::atomic<int>& serial() {
        static std::atomic<int> n{0};
        return n;
    }

    std::filesystem::path saveDir_;
    engine::FrameClock frames_;
    engine::Log log_;
    const double wallStart_ = 1.8e12;
    engine::ManualWallClock wallClock_{wallStart_};
    engine::TimerScheduler timers_{0};
    engine::SeededRandom random_{1};
    engine::TweenClock tweens_;
    engine::SqliteStoreProvider stores_;
    engine::RecordingUrlOpener urlOpener_;
    engine::SdlDisplayHost display_;
    engine::Services services_;
    engine::ThreadedSvgRasterizer rasterizer_;
    std::unique_ptr<game::TumbloqNinja> root_;
    std::unique_ptr<game::Autoplayer> autoplayer_;
};

} // namespace bench
