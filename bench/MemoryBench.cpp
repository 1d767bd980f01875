// Peak memory of the real program at the main menu against its floor, measured side by side: the program
// runs headless (a fresh saved game, an empty picture cache: a cold start) until a little after the main menu
// shows and exits; its peak resident set (VmHWM, the kernel's high-water mark, reported for the ended child
// as ru_maxrss) is compared with the bytes of what it must hold: every registered picture's bitmap at its
// size for that screen and the six bitmap fonts' atlases. "ratio" is the peak over that floor (the goal is at
// most 1.4). The peak counts the program's code and its libraries' (pages of files, the same at every screen
// size) as well: "own_ratio" is the largest anonymous resident memory seen (read from /proc every few
// milliseconds while it runs: the pictures' textures, the window's frame, the heap) over the same floor, and
// "code_MB" the file pages resident beside it. Headless, the program draws no frame it is not asked a
// screenshot of and loads no sound: a player's window also holds its frame's image, the pictures scaled to
// their size on the screen and the sounds
// (`bench/peak-memory --window` measures that run).

#include "art/ArtClasses.h"
#include "fonts/GameFonts.h"
#include "game/TextureUtil.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Frames run: the main menu shows at frame 10; a few more for its first frames drawn.
constexpr int FRAMES = 40;

// Width × height of a PNG, from its header.
std::size_t pngPixels(std::span<const std::uint8_t> png) {
    if (png.size() < 24) {
        return 0;
    }
    const auto be32 = [&](std::size_t at) {
        return static_cast<std::size_t>(png[at]) << 24 | static_cast<std::size_t>(png[at + 1]) << 16 |
               static_cast<std::size_t>(png[at + 2]) << 8 | static_cast<std::size_t>(png[at + 3]);
    };
    return be32(16) * be32(20);
}

std::size_t floorBytes(int w, int h) {
    const engine::Point screen{static_cast<double>(w), static_cast<double>(h)};
    std::size_t bytes = 0;
    for (const game::ArtClass* art : game::art::all()) {
        if (art != &game::art::LoadingBGImage) {
            const auto p = game::TextureUtil::placementFor(art->width, art->height, screen, screen);
            bytes += static_cast<std::size_t>(p.bitmapWidth) * static_cast<std::size_t>(p.bitmapHeight) * 4;
        }
    }
    for (auto atlas : {game::fonts::GameTextFontTexture, game::fonts::NormalDmgFontTexture,
                       game::fonts::CritDmgFontTexture, game::fonts::PoisonDmgFontTexture,
                       game::fonts::SeedsFontTexture, game::fonts::FireballFontTexture}) {
        bytes += pngPixels(atlas) * 4;
    }
    return bytes;
}

struct Peaks {
    std::size_t resident = 0;  // VmHWM
    std::size_t anonymous = 0; // the largest RssAnon seen
    std::size_t files = 0;     // RssFile at that moment
};

// RssAnon and RssFile of a running process in bytes (0 when it has gone).
std::pair<std::size_t, std::size_t> residentOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    std::size_t anon = 0, files = 0;
    while (status >> key) {
        std::size_t kB = 0;
        if (key == "RssAnon:" && status >> kB) {
            anon = kB * 1024;
        } else if (key == "RssFile:" && status >> kB) {
            files = kB * 1024;
        }
    }
    return {anon, files};
}

// The program's peaks, or nothing when it did not run to the end.
Peaks peakOfProgram(int w, int h, const std::string& saveDir) {
    std::filesystem::remove_all(saveDir);
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    const std::string frames = std::to_string(FRAMES);
    std::vector<std::string> args = {TN_PROGRAM_PATH, "--headless", "--size",     size,
                                     "--frames",      frames,       "--save-dir", saveDir};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // A cold start: the picture cache in an empty folder of the run's own, never the user's.
    const std::string cache = saveDir + "-cache";
    std::filesystem::remove_all(cache);
    std::vector<std::string> environment = {"XDG_CACHE_HOME=" + cache};
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string_view(*e).rfind("XDG_CACHE_HOME=", 0) != 0) {
            environment.emplace_back(*e);
        }
    }
    std::vector<char*> envp;
    for (std::string& e : environment) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, TN_PROGRAM_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return {};
    }
    Peaks peaks;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t ended = wait4(pid, &status, WNOHANG, &usage);
        if (ended == pid) {
            break;
        }
        if (ended < 0) {
            return {};
        }
        const auto [anon, files] = residentOf(pid);
        if (anon > peaks.anonymous) {
            peaks.anonymous = anon;
            peaks.files = files;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::filesystem::remove_all(cache);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    peaks.resident = static_cast<std::size_t>(usage.ru_maxrss) * 1024;
    return peaks;
}

void BM_MainMenuPeakMemory(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::string saveDir =
        (std::filesystem::temp_directory_path() / ("tn-bench-memory-" + std::to_string(::getpid()))).string();
    const double floor = static_cast<double>(floorBytes(w, h));
    Peaks highest;
    for (auto _ : state) {
        const Peaks peaks = peakOfProgram(w, h, saveDir);
        if (peaks.resident == 0) {
            state.SkipWithError("the program did not run to its end");
            break;
        }
        highest.resident = std::max(highest.resident, peaks.resident);
        if (peaks.anonymous > highest.anonymous) {
            highest.anonymous = peaks.anonymous;
            highest.files = peaks.files;
        }
    }
    std::filesystem::remove_all(saveDir);
    const double peak = static_cast<double>(highest.resident);
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["floor_MB"] = floor / 1e6;
    state.counters["ratio"] = peak / floor;
    state.counters["own_ratio"] = static_cast<double>(highest.anonymous) / floor;
    state.counters["code_MB"] = static_cast<double>(highest.files) / 1e6;
}

} // namespace

BENCHMARK(BM_MainMenuPeakMemory)
    ->ArgNames({"w", "h"})
    ->Args({640, 960})
    ->Args({1080, 1920})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
