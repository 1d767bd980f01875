// Start-up side by side with its floor, in one process, interleaved: the game's own start on a headless
// display (display, saved game, theme, the loading pop-up's picture, every picture drawn by the texture
// registry's workers straight into its texture) until "textures-loaded", against librsvg and cairo alone
// drawing the registered pictures at the same sizes, largest first, on as many threads. "ratio" is the game's
// time over the floor's (the goal is at most 1.2); "cpu_s" the CPU time of the game's start and "floor_cpu_s"
// the floor's, all threads together.
// The argument `threads` is the number of drawing threads (0: as the game chooses, one per core).

#include "GameOnScreen.h"

#include "art/ArtClasses.h"
#include "game/TextureUtil.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Job {
    const game::ArtClass* art;
    game::TextureUtil::Placement placement;
};

// Every registered picture (all but the loading pop-up's own) at its size for a screen of w × h, largest
// first.
std::vector<Job> picturesFor(int w, int h) {
    std::vector<Job> jobs;
    const engine::Point screen{static_cast<double>(w), static_cast<double>(h)};
    for (const game::ArtClass* art : game::art::all()) {
        if (art != &game::art::LoadingBGImage) {
            jobs.push_back({art, game::TextureUtil::placementFor(art->width, art->height, screen, screen)});
        }
    }
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        return static_cast<double>(a.placement.bitmapWidth) * a.placement.bitmapHeight >
               static_cast<double>(b.placement.bitmapWidth) * b.placement.bitmapHeight;
    });
    return jobs;
}

// librsvg and cairo alone: each picture read, drawn into a new image surface and thrown away.
void rasterizerAlone(const std::vector<Job>& jobs, int threads) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const Job& job = jobs[i];
            RsvgHandle* handle = rsvg_handle_new_from_data(job.art->svg.data(), job.art->svg.size(), nullptr);
            cairo_surface_t* surface = cairo_image_surface_create(
                CAIRO_FORMAT_ARGB32, job.placement.bitmapWidth, job.placement.bitmapHeight);
            cairo_t* cr = cairo_create(surface);
            cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
            const RsvgRectangle viewport{job.placement.offsetX, job.placement.offsetY,
                                         job.art->width * job.placement.scale,
                                         job.art->height * job.placement.scale};
            rsvg_handle_render_document(handle, cr, &viewport, nullptr);
            cairo_destroy(cr);
            cairo_surface_flush(surface);
            benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
            cairo_surface_destroy(surface);
            g_object_unref(handle);
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) {
        pool.emplace_back(work);
    }
    for (auto& t : pool) {
        t.join();
    }
}

void BM_TexturesLoadedVsRasterizerAlone(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const int asked = static_cast<int>(state.range(2));
    const std::vector<Job> jobs = picturesFor(w, h);
    const int threads = engine::ThreadedSvgRasterizer::threadsFor(asked, jobs.size());
    double floorSeconds = 0, gameSeconds = 0, gameCpu = 0, floorCpu = 0;
    for (auto _ : state) {
        double cpu = cpuSeconds();
        auto start = std::chrono::steady_clock::now();
        rasterizerAlone(jobs, threads);
        floorSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        floorCpu += cpuSeconds() - cpu;

        cpu = cpuSeconds();
        start = std::chrono::steady_clock::now();
        {
            bench::GameOnScreen game(w, h, asked);
            game.log().setKeepLines(true);
            if (!game.stepUntil([&] { return game.log().contains("startup textures-loaded"); }, 1000)) {
                state.SkipWithError("the pictures were not loaded");
                return;
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(seconds);
            gameSeconds += seconds;
            gameCpu += cpuSeconds() - cpu;
            state.PauseTiming(); // the game's teardown is not part of either
        }
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["threads"] = threads;
    state.counters["floor_ms"] = floorSeconds / n * 1000;
    state.counters["cpu_s"] = gameCpu / n;
    state.counters["floor_cpu_s"] = floorCpu / n;
    state.counters["ratio"] = gameSeconds / floorSeconds;
}

} // namespace

BENCHMARK(BM_TexturesLoadedVsRasterizerAlone)
    ->ArgNames({"w", "h", "threads"})
    ->Args({640, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 1})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
