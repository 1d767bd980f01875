// The parts of GameRunner that only a computer has: the save folder and its lock, the saved game in SQLite,
// the window's settings file (its place and the sound switch) and icon, sharing into the pictures folder, the
// pictures drawn by librsvg on worker threads, and the window's own loop.
#include "app/GameRunner.h"

#include "app/DesktopSettings.h"
#include "app/FrameStep.h"
#include "app/HangUpSignal.h"
#include "app/PicturesFolder.h"
#include "app/SaveFolder.h"
#include "app/SavedGameSafety.h"
#include "app/WindowDriver.h"
#include "app/WindowIcon.h"
#include "app/WindowSettings.h"
#include "engine/platform/DesktopSharingService.h"
#include "engine/platform/SdlDisplayHost.h"
#include "engine/platform/ThreadedSvgRasterizer.h"
#include "engine/store/SqliteStore.h"

#include <memory>
#include <optional>
#include <vector>

namespace app {

namespace {

// The usable area of every display, in SDL's order (SDL video is running).
std::vector<WindowSettings::DisplayArea> usableDisplayAreas() {
    std::vector<WindowSettings::DisplayArea> areas;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(i, &usable) == 0) {
            areas.push_back({usable.x, usable.y, usable.w, usable.h});
        }
    }
    return areas;
}

} // namespace

bool GameRunner::openPlatform() {
    HangUpSignal::catchIt();
    if (!options_.logFile.empty()) {
        log_.openFile(options_.logFile);
    }
    std::string noUserFolder;
    saveDir_ = SaveFolder::of(options_, noUserFolder);
    if (!noUserFolder.empty()) {
        log_.diagnostic("no user data folder (" + noUserFolder + "); the game is saved in " + saveDir_);
    }
    windowSettingsPath_ = saveDir_ + "/" + WindowSettings::FILE_NAME;
    // The save folder is this run's before anything opens: a second game on it opens no window and no game.
    auto stores = std::make_unique<engine::SqliteStoreProvider>(saveDir_, log_);
    const std::optional<int> refused = claimSaveFolder(*stores, log_, !options_.headless);
    stores_ = std::move(stores);
    if (refused) {
        notStartedStatus_ = *refused;
        return false;
    }
    return true;
}

void GameRunner::openDisplay(engine::SdlDisplayHost::Options displayOptions) {
    // SDL video while the window's place is chosen, so the displays can be asked; the display host keeps it.
    const bool videoForPlacement = !options_.headless && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The settings file is read once: the window's place (window runs) and the sound switch (every run).
    const WindowSettings savedSettings = WindowSettings::load(windowSettingsPath_, log_);
    soundMutedAtStart_ = savedSettings.muted;
    if (!options_.headless) {
        // The window comes back where and as the player left it, fitted to the display it opens on (a
        // file from a larger screen, or written by hand); --size still sets its size.
        WindowSettings settings = savedSettings;
        if (options_.width == 0 && videoForPlacement) {
            settings = settings.fittedTo(usableDisplayAreas());
        }
        if (options_.width == 0 && settings.width) {
            displayOptions.width = *settings.width;
            displayOptions.height = *settings.height;
        }
        displayOptions.x = settings.x;
        displayOptions.y = settings.y;
        displayOptions.fullscreen = settings.fullscreen;
    }
    display_ = std::make_unique<engine::SdlDisplayHost>(displayOptions);
    if (videoForPlacement) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (SDL_Window* w = display_->window())
        setWindowIcon(w, log_);
}

void GameRunner::openPlatformServices(engine::WallClock& wallClock) {
    settings_ = std::make_unique<DesktopSettings>(windowSettingsPath_, log_, soundMutedAtStart_);
    // Sharing puts the message on the clipboard (headless runs keep it) and the picture into the pictures
    // folder; headless runs use only an XDG_PICTURES_DIR that is set, else the save folder.
    sharing_ = std::make_unique<engine::DesktopSharingService>(
        picturesFolder(!options_.headless, saveDir_, log_), log_, wallClock, !options_.headless);
    // The pictures are drawn by worker threads.
    pictureDrawer_ = std::make_unique<engine::ThreadedSvgRasterizer>(options_.rasterThreads);
}

int GameRunner::run() {
    if (!ready_) {
        return notStartedStatus_;
    }
    FrameStep step(*this);
    if (options_.headless) {
        // One logic frame after another on the virtual clock, as fast as the CPU allows.
        while (step.step().next != FrameStep::Result::Next::Done) {
        }
        return finish(step.exitStatus());
    }
    WindowDriver(step, *this).run();
    saveWindowPlacement();
    return finish(step.exitStatus());
}

int GameRunner::finish(int status) {
    letTheGameGo();
    return reportUnsavedProgress(*stores_, log_, !options_.headless, display_->window(), status);
}

void GameRunner::saveWindowPlacement() {
    WindowSettings settings;
    const engine::SdlDisplayHost::Placement placement = display_->placement();
    settings.width = placement.width;
    settings.height = placement.height;
    settings.x = placement.x;
    settings.y = placement.y;
    settings.fullscreen = placement.fullscreen;
    settings.muted = settings_->soundMuted();
    if (std::string error; !settings.save(windowSettingsPath_, error)) {
        log_.diagnostic("cannot write the window settings " + windowSettingsPath_ + ": " + error);
    }
}

} // namespace app
