#pragma once

#include "engine/animation/TweenClock.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/SeededRandom.h"
#include "engine/core/TimerScheduler.h"
#include "engine/core/WallClock.h"
#include "engine/mvc/Mediator.h"
#include "engine/platform/DisplayHost.h"
#include "engine/platform/LogicFrame.h"
#include "engine/platform/RecordingAnalyticsService.h"
#include "engine/platform/RecordingOnlineGamesService.h"
#include "engine/platform/RecordingSharingService.h"
#include "engine/platform/Services.h"
#include "engine/platform/ThreadedSvgRasterizer.h"
#include "engine/platform/UrlOpener.h"
#include "engine/store/SqliteStore.h"
#include "game/ApplicationFacade.h"
#include "game/TextureManager.h"
#include "game/TumbloqNinja.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/model/DataProxy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace gametest {

// Remembers every notification of its interest list, in order, with the frame it arrived in.
class SpyMediator : public engine::Mediator {
public:
    SpyMediator(std::string name, std::vector<std::string> interests, const engine::FrameClock& frames)
        : engine::Mediator(std::move(name)), interests_(std::move(interests)), frames_(frames) {}
    std::vector<std::string> listNotificationInterests() const override { return interests_; }
    void handleNotification(const engine::Notification& n) override {
        received.push_back(n.getName());
        frames.push_back(frames_.frame());
        if (onNotification) {
            onNotification(n);
        }
    }
    int count(const std::string& name) const {
        return static_cast<int>(std::count(received.begin(), received.end(), name));
    }
    std::vector<std::string> received;
    std::vector<std::uint64_t> frames;
    std::function<void(const engine::Notification&)> onNotification;

private:
    std::vector<std::string> interests_;
    const engine::FrameClock& frames_;
};

// The real game on a recording display of the given pixel size, with a manual wall clock and a seeded
// random source, stepped frame by frame in the program's own order.
class GameFixture : public ::testing::Test {
protected:
    // The game in a test offers every link, as a release build that sets all four addresses does; a test
    // of a build without them gives the hub empty ones.
    inline static const game::WebLinks EXAMPLE_LINKS{"https://community.example.com/tumbloq-ninja",
                                                     "https://apps.example.com/android/tumbloq-ninja-hd/rate",
                                                     "https://apps.example.com/ios/tumbloq-ninja",
                                                     "https://apps.example.com/android/tumbloq-ninja"};

    explicit GameFixture(int pixelWidth = 640, int pixelHeight = 960)
        : display(pixelWidth, pixelHeight), wallClock(1.8e12),
          random(7), services{log, frames, wallClock, timers, random, tweens, display} {
        log.setFrameClock(&frames);
        log.setKeepLines(true);
        services.stores = &stores;
        services.urlOpener = &urlOpener;
        services.analytics = &analytics;
        services.onlineGames = &onlineGames;
        services.sharing = &sharing;
        services.svgRasterizer = &rasterizer;
        game::ApplicationFacade::resetInstance();
        game::TextureManager::resetInstance();
        hub().setWebLinks(EXAMPLE_LINKS);
    }
    ~GameFixture() override {
        root.reset();
        game::ApplicationFacade::resetInstance();
        game::TextureManager::resetInstance();
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }

    // Leaves a saved game in the save folder before the game starts, as an earlier run would have.
    void writeSavedGame(const std::vector<std::pair<std::string, engine::StoreValue>>& values) {
        auto store = stores.open("AppData");
        for (const auto& [key, value] : values) {
            store->set(key, value);
        }
        store->flush();
    }

    game::ApplicationFacade& hub() { return game::ApplicationFacade::getInstance(); }
    game::GameData& gameData() {
        return hub().retrieveProxyAs<game::DataProxy>(game::DataProxy::NAME)->gameData();
    }
    engine::Stage& stage() { return *display.stage(); }

    // Registers a spy before the game starts, so it hears start-up too.
    std::shared_ptr<SpyMediator> spyOn(std::vector<std::string> names, const std::string& spyName = "Spy") {
        auto spy = std::make_shared<SpyMediator>(spyName, std::move(names), frames);
        hub().registerMediator(spy);
        return spy;
    }

    // Starts the game in the first logic frame, as the program does.
    void start() {
        engine::startLogicFrame(services);
        hub().setServices(&services);
        root = std::make_unique<game::TumbloqNinja>(services);
        engine::finishLogicFrame(services);
    }
    // Runs logic frames; `input` runs in each frame's input phase.
    void step(int count = 1, const std::function<void()>& input = {}) {
        for (int i = 0; i < count; ++i) {
            engine::startLogicFrame(services);
            if (input) {
                input();
            }
            engine::finishLogicFrame(services);
        }
    }
    // Runs frames until the condition holds (at most `limit`); returns the frames run.
    int stepUntil(const std::function<bool()>& condition, int limit = 1000) {
        int n = 0;
        while (!condition() && n < limit) {
            step();
            ++n;
        }
        return n;
    }
    // A tap (touch began and ended) in stage units during the next frame.
    void tapAt(double x, double y) {
        step(1, [&] {
            stage().processTouch(1, engine::TouchPhase::Began, x, y);
            stage().processTouch(1, engine::TouchPhase::Ended, x, y);
        });
    }
    // A tap on the middle of what the object covers on the stage.
    void press(const engine::DisplayObject& target) {
        const engine::Rectangle b = target.getBounds(nullptr);
        tapAt(b.x + b.width / 2, b.y + b.height / 2);
    }

    // The navigator's mediator; none until the pictures are drawn.
    std::shared_ptr<game::CoreGameMediator> core() {
        return std::dynamic_pointer_cast<game::CoreGameMediator>(
            hub().retrieveMediator(game::CoreGameMediator::NAME));
    }
    // Whether the screens are changing: the black layer is up (or the navigator is not there yet).
    bool changing() { return !core() || !core()->blackLayer() || core()->blackLayer()->visible(); }
    // Runs frames until the screen's mediator is registered and the change to it is over.
    void waitUntilIdleOn(const std::string& screenId, int limit = 200) {
        stepUntil([&] { return hub().hasMediator(screenId) && !changing(); }, limit);
        ASSERT_TRUE(hub().hasMediator(screenId)) << screenId;
        ASSERT_FALSE(changing()) << screenId;
    }

    engine::FrameClock frames;
    engine::Log log;
    engine::RecordingDisplayHost display;
    engine::ManualWallClock wallClock;
    engine::TimerScheduler timers;
    engine::SeededRandom random;
    engine::TweenClock tweens;
    engine::Services services;
    engine::RecordingUrlOpener urlOpener;
    // The platform services, all present; a test can make one unsupported before start().
    engine::RecordingAnalyticsService analytics;
    engine::RecordingOnlineGamesService onlineGames;
    engine::RecordingSharingService sharing;
    // librsvg on worker threads, as the program draws its pictures; a test can put another one in.
    engine::ThreadedSvgRasterizer rasterizer;
    // A new, empty save folder for every test, removed afterwards.
    std::filesystem::path saveDir = newSaveDir();
    engine::SqliteStoreProvider stores{saveDir.string(), log};
    std::unique_ptr<game::TumbloqNinja> root;

private:
    static std::filesystem::path newSaveDir() {
        static int count = 0;
        std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("tn-save-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::remove_all(dir);
        return dir;
    }
};

} // namespace gametest
