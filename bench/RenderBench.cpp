// Drawn frames of the real game in SDL's software renderer (the renderer of headless runs and of machines
// without a usable GPU), at 640 × 960 and 1080 × 1920 pixels: the main menu with its clouds drifting, a gate
// run with gates and the hero's tail (the game playing itself), and the heaviest arena frame (at least 20
// stars in flight, 20 damage numbers, 20 coins and grapes and three glitter effects over the real sky,
// header and monster). Only the drawing of a frame is timed (the stage drawn into the renderer and SDL's
// queue flushed into the pixels); the logic frames between drawn frames run outside the measured time.
// "vs_budget" is the frame's time over the 16.7 ms of one refresh at 60 Hz; "worst_ms" the slowest frame;
// "redrawn" the share of the stage drawn again (the renderer draws a frame only where it changed); "own" the
// parts of pictures the program laid onto the frame itself instead of SDL.

#include "GameOnScreen.h"

#include "game/model/MonsterUtil.h"
#include "game/model/SkinUtil.h"
#include "game/view/components/arena/CoinArenaItem.h"
#include "game/view/components/arena/GrapesArenaItem.h"
#include "game/view/components/arena/ShurikenArenaComponent.h"
#include "game/view/components/effects/MagicAppearEffectComponent.h"
#include "game/view/screens/GameScreensConfig.h"
#include "game/view/screens/ScreenArena.h"
#include "game/view/screens/ScreenInGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr double BUDGET_SECONDS = 1.0 / 60.0;
// Frames drawn before timing starts, so that whatever the renderer keeps between frames is in place.
constexpr int WARM_UP_FRAMES = 20;
constexpr int TIMED_FRAMES = 120;

// Times drawing one frame of whatever is on the stage; `between` runs the logic frames before each one.
void timeFrames(benchmark::State& state, bench::GameOnScreen& game, const std::function<void()>& between) {
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        between();
        game.display().drawFrame();
    }
    double worst = 0;
    double total = 0;
    engine::SdlRenderer::DrawCounts sum;
    double redrawn = 0; // shares of the stage drawn again
    for (auto _ : state) {
        between();
        const auto start = std::chrono::steady_clock::now();
        game.display().drawFrame();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        total += seconds;
        const auto& sdl = dynamic_cast<engine::SdlRenderer&>(game.display().renderer());
        const auto& counts = sdl.countsLastFrame();
        redrawn += static_cast<double>(counts.redrawnPixels) /
                   std::max(1.0, static_cast<double>(sdl.viewport().width) * sdl.viewport().height);
        sum.copies += counts.copies;
        sum.scaledCopies += counts.scaledCopies;
        sum.fills += counts.fills;
        sum.shapeBatches += counts.shapeBatches;
        sum.turnedCopies += counts.turnedCopies;
        sum.triangles += counts.triangles;
        sum.clears += counts.clears;
        sum.redrawnRects += counts.redrawnRects;
        sum.ownParts += counts.ownParts;
    }
    const auto perFrame = [&](int n) { return benchmark::Counter(n, benchmark::Counter::kAvgIterations); };
    state.counters["copies"] = perFrame(sum.copies);
    state.counters["resampled"] = perFrame(sum.scaledCopies);
    state.counters["shapes"] = perFrame(sum.shapeBatches);
    state.counters["turned"] = perFrame(sum.turnedCopies);
    state.counters["fills"] = perFrame(sum.fills);
    state.counters["triangles"] = perFrame(sum.triangles);
    state.counters["clears"] = perFrame(sum.clears);
    state.counters["redrawn"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
    state.counters["rects"] = perFrame(sum.redrawnRects);
    state.counters["own"] = perFrame(sum.ownParts);
    state.counters["vs_budget"] =
        total / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations())) /
        BUDGET_SECONDS;
    state.counters["worst_ms"] = worst * 1000;
}

void BM_SoftwareFrameMainMenu(benchmark::State& state) {
    bench::GameOnScreen game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!game.stepUntil([&] { return game.onMainMenu(); }, 600)) {
        state.SkipWithError("the main menu did not come");
        return;
    }
    timeFrames(state, game, [&] { game.step(); });
}

void BM_SoftwareFrameGateRun(benchmark::State& state) {
    bench::GameOnScreen game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    game.startAutoplay();
    // A run in full swing: the gates coming and the tail grown. When a run ends the game plays on to the
    // next one before the next frame is drawn.
    const auto inFullSwing = [&] {
        auto run = std::dynamic_pointer_cast<game::ScreenInGame>(game.activeScreen());
        return run && !game.fading() && run->isGameStarted() && !run->isGameOver() &&
               run->gatesArray().size() >= 4 &&
               run->heroTailArray().size() >= static_cast<std::size_t>(game::ScreenInGame::HERO_TAIL_LENGHT);
    };
    const auto nextFrame = [&] {
        game.step();
        if (!game.stepUntil(inFullSwing, 20000)) {
            state.SkipWithError("no gate run in full swing");
        }
    };
    if (!game.stepUntil(inFullSwing, 20000)) {
        state.SkipWithError("no gate run in full swing");
        return;
    }
    timeFrames(state, game, nextFrame);
}

void BM_SoftwareFrameArenaHeaviest(benchmark::State& state) {
    constexpr std::size_t ITEMS = 20;
    constexpr int GLITTERS = 3;
    bench::GameOnScreen game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!game.stepUntil([&] { return game.onMainMenu(); }, 600)) {
        state.SkipWithError("the main menu did not come");
        return;
    }
    // Enough stars for the whole benchmark, no tutorial, and a monster that does not die of the load.
    game.gameData().setCollectedKarma(1000000);
    game.gameData().statisticData().setArenasPlayAmount(5);
    game.hub().sendNotification(game::ApplicationFacade::SHOW_SCREEN,
                                game::GameScreensConfig::getInstance().arenaScreenConfig());
    std::shared_ptr<game::ScreenArena> arena;
    game.stepUntil(
        [&] {
            arena = std::dynamic_pointer_cast<game::ScreenArena>(game.activeScreen());
            return arena && !game.fading() && arena->isRunning();
        },
        600);
    if (!arena || !arena->isRunning()) {
        state.SkipWithError("the arena did not open");
        return;
    }
    const game::SkinData skin = *game::SkinUtil::getSkinData("HERO_ID_START_HERO");
    std::vector<std::weak_ptr<game::MagicAppearEffectComponent>> glitters;
    // Tops the fight up to the full load before each drawn frame.
    const auto nextFrame = [&] {
        game.step();
        const double heroX = arena->heroImage()->x();
        const double width = game.display().stage()->stageWidth();
        for (std::size_t i = arena->shurikens().size(); i < ITEMS; ++i) {
            auto shuriken = std::make_shared<game::ShurikenArenaComponent>(*skin.heroSkin_Shuriken_Class());
            shuriken->setMiss(true);
            shuriken->setRotationSpeed(skin.shuriken_config_rotation_speed());
            arena->addShuriken(shuriken);
            shuriken->setX(heroX + static_cast<double>(i) * (width - heroX) / ITEMS);
            shuriken->setAlpha(static_cast<double>(i + 1) / ITEMS);
        }
        for (std::size_t i = arena->labels().size(); i < ITEMS; ++i) {
            switch (i % 3) {
            case 0:
                arena->createNormalDmgLabel(static_cast<std::int32_t>(100 + i));
                break;
            case 1:
                arena->createCritDmgLabel(static_cast<std::int32_t>(1000 + i));
                break;
            default:
                arena->applayPoison(static_cast<std::int32_t>(10 + i));
                break;
            }
        }
        for (std::size_t i = arena->lootItems().size(); i < ITEMS; ++i) {
            if (i % 5 == 4) {
                arena->createLootItem(std::make_shared<game::GrapesArenaItem>());
            } else {
                arena->createLootItem(std::make_shared<game::CoinArenaItem>());
            }
        }
        std::erase_if(glitters, [](const auto& g) {
            auto effect = g.lock();
            return !effect || effect->parent() == nullptr;
        });
        while (glitters.size() < GLITTERS) {
            auto glitter = std::make_shared<game::MagicAppearEffectComponent>(405, 60);
            glitter->setPosition(117, 300 + 100 * static_cast<double>(glitters.size()));
            arena->addChild(glitter);
            glitters.push_back(glitter);
        }
    };
    timeFrames(state, game, nextFrame);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h"})->Args({640, 960})->Args({1080, 1920});
    b->UseManualTime()->Iterations(TIMED_FRAMES)->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_SoftwareFrameMainMenu)->Apply(sizes);
BENCHMARK(BM_SoftwareFrameGateRun)->Apply(sizes);
BENCHMARK(BM_SoftwareFrameArenaHeaviest)->Apply(sizes);
