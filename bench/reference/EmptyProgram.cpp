// The floor of the game's memory, as a program of its own: what no game of this design can go below. It links
// everything the game links (the game itself, unused), opens the display the game opens (headless: the
// surface in memory that the software renderer draws into; with --window: a window, on the renderer the game
// would choose there), draws and presents frames of an empty stage of the game's logical size for a second,
// and in a window run opens the sound device and loads the game's sounds where one opens. It then prints its
// resident memory, and the bytes the game must hold beside it: every registered picture's texture at the
// texture scale for that screen and the six font atlases. bench/peak-memory adds them up:
//   resident 38212 kB, peak 38400 kB (headless 1080x1920)
//   textures 118021 kB
//   font atlases 2712 kB
//   sounds 0 kB (no audio device: ...)
// Usage: empty-program [--window] [WxH] [SECONDS]

#include "art/ArtClasses.h"
#include "build/BuildInfo.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SdlDisplayHost.h"
#include "engine/platform/SdlMixerAudioPlayer.h"
#include "fonts/GameFonts.h"
#include "game/TextureUtil.h"
#include "game/mediators/ApplicationMediator.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace {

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

// kB of a line of /proc/self/status ("VmRSS:").
long statusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key) {
            long kB = 0;
            status >> kB;
            return kB;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool window = false;
    int w = 640, h = 960;
    double seconds = 1;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            window = true;
        } else if (positional == 0 && std::sscanf(argv[i], "%dx%d", &w, &h) == 2) {
            ++positional;
        } else if (positional == 1) {
            seconds = std::atof(argv[i]);
            ++positional;
        } else {
            std::fprintf(stderr, "usage: empty-program [--window] [WxH] [SECONDS]\n");
            return 2;
        }
    }
    engine::Log log;
    engine::SdlDisplayHost display(engine::SdlDisplayHost::Options{
        .headless = !window, .width = w, .height = h, .title = "Tumbloq Ninja"});
    const game::LogicalStageSize stage =
        game::LogicalStageSize::forScreen(display.pixelWidth(), display.pixelHeight());
    display.createStage(stage.width, stage.height);

    // The sounds as the game holds them, where a device opens (a window run).
    std::unique_ptr<engine::SdlMixerAudioPlayer> audio;
    std::size_t soundBytes = 0;
    std::string soundNote;
    if (window) {
        audio = std::make_unique<engine::SdlMixerAudioPlayer>();
        const engine::DataFolderSearch search{game::build::DATA_DIR_VARIABLE,
                                              game::build::INSTALLED_DATA_FOLDER, "sounds"};
        const std::optional<std::string> data = engine::findDataFolder(search, log);
        if (!audio->hasDevice()) {
            soundNote = " (no audio device: " + audio->deviceError() + ")";
        } else if (!data) {
            soundNote = " (no data folder)";
        } else {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(*data + "sounds")) {
                if (entry.path().extension() == ".mp3") {
                    audio->load(entry.path().string());
                }
            }
            soundBytes = audio->clipBytes();
        }
    }

    const auto start = std::chrono::steady_clock::now();
    do {
        SDL_PumpEvents();
        display.drawFrame();
        display.present();
        SDL_Delay(16);
    } while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds);

    const engine::Point screen{static_cast<double>(display.pixelWidth()),
                               static_cast<double>(display.pixelHeight())};
    std::size_t textureBytes = 0;
    for (const game::ArtClass* art : game::art::all()) {
        if (art != &game::art::LoadingBGImage) {
            const auto p = game::TextureUtil::placementFor(art->width, art->height, screen, screen);
            textureBytes +=
                static_cast<std::size_t>(p.bitmapWidth) * static_cast<std::size_t>(p.bitmapHeight) * 4;
        }
    }
    std::size_t atlasBytes = 0;
    for (auto atlas : {game::fonts::GameTextFontTexture, game::fonts::NormalDmgFontTexture,
                       game::fonts::CritDmgFontTexture, game::fonts::PoisonDmgFontTexture,
                       game::fonts::SeedsFontTexture, game::fonts::FireballFontTexture}) {
        atlasBytes += pngPixels(atlas) * 4;
    }
    std::printf("resident %ld kB, peak %ld kB (%s %dx%d)\n", statusKb("VmRSS:"), statusKb("VmHWM:"),
                window ? "window" : "headless", w, h);
    std::printf("textures %zu kB\n", textureBytes / 1024);
    std::printf("font atlases %zu kB\n", atlasBytes / 1024);
    std::printf("sounds %zu kB%s\n", soundBytes / 1024, soundNote.c_str());
    return 0;
}
