// The parts of GameRunner that only a computer has: the window's settings file and icon, the saved game in
// SQLite, sharing into the pictures folder, the pictures drawn by librsvg on worker threads and the window's
// own loop.
#include "app/GameRunner.h"

#include "app/FrameStep.h"
#include "app/PicturesFolder.h"
#include "app/WindowDriver.h"
#include "app/WindowIcon.h"
#include "app/WindowSettings.h"
#include "engine/platform/DesktopSharingService.h"
#include "engine/platform/SdlDisplayHost.h"
#include "engine/platform/ThreadedSvgRasterizer.h"
#include "engine/store/SqliteStore.h"

#include <memory>

namespace app {

void GameRunner::setUpLog() {
    // A computer's log is the --log file; its diagnostics also go to standard error.
}

void GameRunner::openDisplay(engine::SdlDisplayHost::Options displayOptions) {
    windowSettingsPath_ = saveDir_ + "/" + WindowSettings::FILE_NAME;
    if (!options_.headless) {
        // The window comes back where and as the player left it; --size still sets its size.
        const WindowSettings settings = WindowSettings::load(windowSettingsPath_);
        if (options_.width == 0 && settings.width) {
            displayOptions.width = *settings.width;
            displayOptions.height = *settings.height;
        }
        displayOptions.x = settings.x;
        displayOptions.y = settings.y;
        displayOptions.fullscreen = settings.fullscreen;
    }
    display_ = std::make_unique<engine::SdlDisplayHost>(displayOptions);
    if (SDL_Window* w = display_->window())
        setWindowIcon(w, log_);
}

void GameRunner::openPlatformServices(engine::WallClock& wallClock) {
    stores_ = std::make_unique<engine::SqliteStoreProvider>(saveDir_, log_);
    // Sharing puts the message on the clipboard (headless runs keep it) and the picture into the pictures
    // folder; headless runs use only an XDG_PICTURES_DIR that is set, else the save folder.
    sharing_ = std::make_unique<engine::DesktopSharingService>(picturesFolder(!options_.headless, saveDir_),
                                                               log_, wallClock, !options_.headless);
    // The pictures are drawn by worker threads.
    pictureDrawer_ = std::make_unique<engine::ThreadedSvgRasterizer>(options_.rasterThreads);
}

int GameRunner::run() {
    if (!ready_) {
        return 1;
    }
    FrameStep step(*this);
    if (options_.headless) {
        // One logic frame after another on the virtual clock, as fast as the CPU allows.
        while (step.step().next != FrameStep::Result::Next::Done) {
        }
        return step.exitStatus();
    }
    WindowDriver(step, *this).run();
    saveWindowPlacement();
    return step.exitStatus();
}

void GameRunner::saveWindowPlacement() {
    WindowSettings settings;
    const engine::SdlDisplayHost::Placement placement = display_->placement();
    settings.width = placement.width;
    settings.height = placement.height;
    settings.x = placement.x;
    settings.y = placement.y;
    settings.fullscreen = placement.fullscreen;
    if (!settings.save(windowSettingsPath_)) {
        log_.diagnostic("cannot write the window settings " + windowSettingsPath_);
    }
}

} // namespace app
