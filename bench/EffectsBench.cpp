// One frame of the glitter effect over a forge row (405 × 60 units: 972 squares): its frame handler, run by
// the stage's frame walk, and drawing the stage into the recording renderer; also several effects at once
// and the frame handlers alone. Allocations made during the
// measured frames are counted by this program's own operator new.

#include "engine/animation/TweenClock.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/SeededRandom.h"
#include "engine/core/TimerScheduler.h"
#include "engine/core/WallClock.h"
#include "engine/platform/DisplayHost.h"
#include "engine/platform/Services.h"
#include "game/ApplicationFacade.h"
#include "game/view/components/effects/MagicAppearEffectComponent.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

std::atomic<std::uint64_t> allocationCount{0};

} // namespace

// Kept out of line, as the deletes below: inlined, the compiler would pair malloc() and free() with new and
// delete expressions and warn of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}

[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr double FORGE_ROW_WIDTH = 405;
constexpr double FORGE_ROW_HEIGHT = 60;

// The engine's services and a stage on a recording display, as the game has them; no pictures are needed.
struct EffectsWorld {
    engine::FrameClock frames;
    engine::Log log;
    engine::RecordingDisplayHost display{640, 960};
    engine::ManualWallClock wallClock;
    engine::TimerScheduler timers;
    engine::SeededRandom random{1};
    engine::TweenClock tweens;
    engine::Services services{log, frames, wallClock, timers, random, tweens, display};
    engine::Stage& stage = display.createStage(640, 960);
    std::shared_ptr<engine::Sprite> layer = std::make_shared<engine::Sprite>();

    EffectsWorld() {
        game::ApplicationFacade::getInstance().setServices(&services);
        stage.addChild(layer);
    }
    ~EffectsWorld() {
        stage.removeChildren();
        game::ApplicationFacade::resetInstance();
    }
};

void BM_GlitterFrame(benchmark::State& state) {
    EffectsWorld world;
    const int effects = static_cast<int>(state.range(0));
    const bool draw = state.range(1) != 0;
    std::vector<std::shared_ptr<game::MagicAppearEffectComponent>> running;
    const auto restart = [&] {
        world.layer->removeChildren();
        running.clear();
        for (int i = 0; i < effects; ++i) {
            running.push_back(
                std::make_shared<game::MagicAppearEffectComponent>(FORGE_ROW_WIDTH, FORGE_ROW_HEIGHT));
            world.layer->addChild(running.back());
        }
    };
    // One frame first, so that the renderer's list of drawn quads has grown to its working size.
    restart();
    world.stage.advanceFrame();
    world.stage.render(world.display.recordingRenderer());
    restart();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // Frame 60 ends an effect; new ones take over, outside the measured time.
        if (running.front()->frameCounter() >= game::MagicAppearEffectComponent::ANIMATIO_DURATION - 1) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        const std::uint64_t before = allocationCount.load(std::memory_order_relaxed);
        world.stage.advanceFrame();
        if (draw) {
            world.stage.render(world.display.recordingRenderer());
        }
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
    }
    const int squares = effects * running.front()->numSquares();
    state.SetItemsProcessed(state.iterations() * squares);
    state.counters["squares"] = squares;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

} // namespace

// Arguments: effects running at once, and whether the frame is drawn (0: the frame handlers only).
BENCHMARK(BM_GlitterFrame)
    ->ArgNames({"effects", "draw"})
    ->Args({1, 1})
    ->Args({4, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond);
