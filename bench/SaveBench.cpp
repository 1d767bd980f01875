// One SAVE_GOLD_VALUE through the hub into the real SQLite store: the arena saves once per coin, so the game
// thread's part of it must stay far inside a 16.7 ms frame. Reports the median and the 99th percentile of
// single saves, timed on the game thread, with the disk as it is (sync_delay_ms:0) and with every sync of the
// store's files made 20 ms slower (a slow phone's flash memory), through a file system that only the
// benchmark installs; the saves come one right after the other (gap_us:0) or with 1 ms between them, so that
// each one finds the writer idle and has to wake it, and starts with cold caches as the first save of a frame
// does. floor:1 times, instead of the save, a notification that nobody hears after the same pause: the hub's
// own part of any notification, and the machine's noise.
#include "engine/animation/TweenClock.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/SeededRandom.h"
#include "engine/core/TimerScheduler.h"
#include "engine/core/WallClock.h"
#include "engine/platform/DisplayHost.h"
#include "engine/platform/Services.h"
#include "engine/store/SqliteStore.h"
#include "game/ApplicationFacade.h"
#include "game/mediators/PersistenceManagerMediator.h"
#include "game/model/DataProxy.h"
#include "support/SyncHookVfs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

void SaveGoldValue(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("tn-save-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const auto syncDelay = std::chrono::milliseconds(state.range(0));
    std::optional<testsupport::SyncHookVfs> slowDisk;
    if (syncDelay.count() > 0) {
        slowDisk.emplace([syncDelay](std::string_view) { std::this_thread::sleep_for(syncDelay); });
    }
    engine::FrameClock frames;
    engine::Log log(&frames);
    engine::SystemWallClock wallClock;
    engine::TimerScheduler timers;
    engine::SeededRandom random(1);
    engine::TweenClock tweens;
    engine::RecordingDisplayHost display(640, 960);
    engine::Services services{log, frames, wallClock, timers, random, tweens, display};
    engine::SqliteStoreProvider stores(dir.string(), log);
    services.stores = &stores;

    game::ApplicationFacade::resetInstance();
    game::ApplicationFacade& hub = game::ApplicationFacade::getInstance();
    hub.setServices(&services);
    hub.registerProxy(std::make_shared<game::DataProxy>());
    hub.registerMediator(std::make_shared<game::PersistenceManagerMediator>());
    hub.sendNotification(game::ApplicationFacade::GET_PERSISTANCE_DATA);
    game::GameData& data = hub.retrieveProxyAs<game::DataProxy>(game::DataProxy::NAME)->gameData();

    std::vector<double> micros;
    micros.reserve(100000);
    const auto gap = std::chrono::microseconds(state.range(1));
    const bool floor = state.range(2) != 0;
    for (auto _ : state) {
        if (gap.count() > 0) {
            std::this_thread::sleep_for(gap);
        }
        data.setGoldAmount(data.goldAmount() + 1);
        const auto start = std::chrono::steady_clock::now();
        hub.sendNotification(floor ? "NOBODY_HEARS_THIS" : game::ApplicationFacade::SAVE_GOLD_VALUE);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    }
    // Closes the store (everything saved is written) before the slow disk goes.
    game::ApplicationFacade::resetInstance();
    fs::remove_all(dir);
}

BENCHMARK(SaveGoldValue)
    ->ArgNames({"sync_delay_ms", "gap_us", "floor"})
    ->Args({0, 0, 0})
    ->Args({20, 0, 0})
    ->Args({0, 1000, 0})
    ->Args({20, 1000, 0})
    ->Args({0, 1000, 1})
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
