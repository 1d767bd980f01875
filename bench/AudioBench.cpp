// The sound player's cost of a start and the memory its starts hold, on SDL's dummy audio driver (which
// plays at the pace of a real device, so clips end when they would be heard to end), with the twelve
// committed clips:
//
// - StartClip/N: one start of clip N (in the game's order: 0 the coin ... 11 the fifth jump), which makes
//   its copy at the start's pitch and gain and starts it; "copy_kB" is that copy, "clip_kB" the clip as
//   loaded.
// - CoinRain: the loudest stretch of a game played in real time: a coin every 119 ms (8.4 a second) for
//   11 s, with a grape sound every second in the reserved channel and the level-up at the end.
//   "clips_kB" is what the twelve loaded clips hold, "peak_copies_kB" the most the starts' copies held at
//   once, "starts" the starts asked for (the coins are 119 ms apart, so the start rule leaves none out) and
//   "most_playing" the most channels heard at once.

#include "engine/platform/SdlMixerAudioPlayer.h"
#include "game/SoundManager.h"

#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct LoadedGame {
    engine::SdlMixerAudioPlayer player;
    std::vector<engine::AudioPlayer::Clip> clips;

    explicit LoadedGame(engine::SdlMixerAudioPlayer::Clock clock) : player(std::move(clock), 1) {
        for (const game::SoundManager::Sound& sound : game::SoundManager::sounds()) {
            const auto loaded = player.load(std::string(TN_SOUNDS_SOURCE_FOLDER) + sound.path);
            if (loaded.clip) {
                clips.push_back(*loaded.clip);
            }
        }
    }
    bool ready() const { return player.hasDevice() && clips.size() == game::SoundManager::SOUND_COUNT; }
};

void StartClip(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    double now = 0.0;
    LoadedGame game([&now] { return now += 1.0; });
    if (!game.ready()) {
        state.SkipWithError("no dummy audio device or a clip that does not load");
        return;
    }
    const engine::AudioPlayer::Clip clip = game.clips[static_cast<std::size_t>(state.range(0))];
    std::size_t copyBytes = 0;
    for (auto _ : state) {
        game.player.play(clip);
        copyBytes = game.player.startCopyBytes();
        state.PauseTiming();
        Mix_HaltChannel(-1);
        state.ResumeTiming();
    }
    state.counters["copy_kB"] = static_cast<double>(copyBytes) / 1024.0;
    // The mixer holds a clip as float stereo frames at 44.1 kHz.
    state.counters["clip_kB"] = game.player.clipSeconds(clip) * 44100.0 * 2.0 * sizeof(float) / 1024.0;
}
BENCHMARK(StartClip)->DenseRange(0, static_cast<int>(game::SoundManager::SOUND_COUNT) - 1);

void CoinRain(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto start = std::chrono::steady_clock::now();
    const auto seconds = [start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        std::optional<LoadedGame> game;
        game.emplace(seconds);
        if (!game->ready()) {
            state.SkipWithError("no dummy audio device or a clip that does not load");
            return;
        }
        const auto& ids = game::SoundManager::sounds();
        const auto clipOf = [&](const char* id) {
            for (std::size_t i = 0; i < ids.size(); ++i) {
                if (std::string(ids[i].id) == id) {
                    return game->clips[i];
                }
            }
            return game->clips.front();
        };
        const auto coin = clipOf(game::SoundManager::SOUND_ID_COINS_COLLECTED);
        const auto grapes = clipOf(game::SoundManager::SOUND_ID_GRAPES_COLLECTED);
        const auto levelUp = clipOf(game::SoundManager::SOUND_ID_LEVEL_UP);
        int starts = 0;
        int heard = 0;
        const double from = seconds();
        for (int i = 0; i < 93; ++i) {
            std::this_thread::sleep_until(start + std::chrono::duration<double>(from + i * 0.119));
            game->player.play(coin);
            ++starts;
            if (i % 8 == 0) {
                game->player.playReserved(grapes);
                ++starts;
            }
            heard = std::max(heard, Mix_Playing(-1));
        }
        game->player.play(levelUp);
        ++starts;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        state.counters["clips_kB"] = static_cast<double>(game->player.clipBytes()) / 1024.0;
        state.counters["peak_copies_kB"] = static_cast<double>(game->player.peakStartCopyBytes()) / 1024.0;
        state.counters["starts"] = starts;
        state.counters["most_playing"] = heard;
    }
}
BENCHMARK(CoinRain)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
