#include "app/AppOptions.h"
#include "app/ContactSheet.h"
#include "app/GameRunner.h"
#include "app/SaveFolder.h"
#include "build/BuildInfo.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    app::AppOptions options;
    try {
        options = app::AppOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "tumbloq-ninja: %s\n%s", e.what(), app::AppOptions::usage());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(app::AppOptions::usage(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("%s %s\n", game::build::PROGRAM_NAME, game::build::VERSION);
        return 0;
    }
    // No file the run writes may be one the player's progress is kept in; asked before anything is opened.
    try {
        std::string noUserFolder;
        app::SaveFolder::refuseOutputsOnto(options, app::SaveFolder::of(options, noUserFolder));
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "tumbloq-ninja: %s\n", e.what());
        return 2;
    }
    // The window's class (X11) and app id (Wayland), which the desktop entry's StartupWMClass names, whatever
    // the program file is called; a class the player set in the environment wins.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", game::build::WINDOW_CLASS, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", game::build::WINDOW_CLASS, 0);
    try {
        if (!options.contactSheet.empty()) {
            const int n = app::writeContactSheet(options.contactSheet, options.contactSheetFolder,
                                                 options.contactSheetScale);
            std::printf("%d pictures written to %s\n", n, options.contactSheet.c_str());
            return 0;
        }
        return app::GameRunner(options).run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tumbloq-ninja: %s\n", e.what());
        return 1;
    }
}
