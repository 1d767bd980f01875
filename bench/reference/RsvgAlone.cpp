// The floor of the game's start-up, as a program of its own: librsvg and cairo alone drawing the pictures the
// game registers at start-up, at the sizes the game draws them for a screen of W × H pixels, largest first,
// on as many threads as the game's drawers (one per core unless THREADS says), each picture read from its
// bytes and drawn into a new image surface that is thrown away. Started afresh for every measurement, as a
// player starts the game, it prints the milliseconds from the start of main (as the game's log counts its
// start-up milestones) until the last picture is drawn:
//   drawn 164 pictures for 1080x1920 on 15 threads in 87 ms
// Usage: rsvg-alone [WxH] [THREADS]

#include "art/ArtClasses.h"
#include "game/TextureUtil.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Job {
    const game::ArtClass* art;
    game::TextureUtil::Placement placement;
};

// Every registered picture (all but the loading pop-up's own) at its size for a screen of w × h, largest
// first, as the texture registry queues them.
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

void draw(const Job& job) {
    RsvgHandle* handle = rsvg_handle_new_from_data(job.art->svg.data(), job.art->svg.size(), nullptr);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, job.placement.bitmapWidth,
                                                          job.placement.bitmapHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    const RsvgRectangle viewport{job.placement.offsetX, job.placement.offsetY,
                                 job.art->width * job.placement.scale, job.art->height * job.placement.scale};
    if (handle == nullptr || !rsvg_handle_render_document(handle, cr, &viewport, nullptr)) {
        std::fprintf(stderr, "rsvg-alone: %s cannot be drawn\n", std::string(job.art->name).c_str());
        std::exit(1);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
}

} // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    int w = 640, h = 960, threads = 0;
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "usage: rsvg-alone [WxH] [THREADS]\n");
        return 2;
    }
    if (argc > 2) {
        threads = std::atoi(argv[2]);
    }
    const std::vector<Job> jobs = picturesFor(w, h);
    if (threads <= 0) {
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
    threads = std::clamp(threads, 1, static_cast<int>(jobs.size()));
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) {
        pool.emplace_back([&] {
            for (std::size_t j = next++; j < jobs.size(); j = next++) {
                draw(jobs[j]);
            }
        });
    }
    for (std::thread& t : pool) {
        t.join();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("drawn %zu pictures for %dx%d on %d threads in %.0f ms\n", jobs.size(), w, h, threads, ms);
    return 0;
}
