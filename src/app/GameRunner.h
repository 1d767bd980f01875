#pragma once

#include "app/AppOptions.h"
#include "app/ReplayRecorder.h"
#include "engine/animation/TweenClock.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/SeededRandom.h"
#include "engine/core/TimerScheduler.h"
#include "engine/core/WallClock.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/SdlDisplayHost.h"
#include "engine/platform/Services.h"
#include "engine/platform/UrlOpener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AsyncSvgRasterizer;
class DeviceSettings;
class SdlMixerAudioPlayer;
class SharingService;
class ShuffledFinishOrder;
class StoreProvider;
} // namespace engine

namespace game {
class Autoplayer;
class LocalGamesService;
class TumbloqNinja;
} // namespace game

namespace app {

// The game and everything it is given, built once from the command line and owned here: the log, the
// clocks, the window (or its headless stand-in), the saved game's store, sound, the desktop's stand-ins for
// the phone services, the input script and the replay, the autoplayer and the game's root. What runs the
// frames (FrameStep) is apart from it and uses what it built; run() hands the game to the driver that suits
// the run, and a driver of its own (a page's animation frames) can do the same with a FrameStep of this.
//
// What differs between the platforms is set up by members that each platform's build defines on its own:
// DesktopGameRunner.cpp on a computer (the save folder and its lock, the window's settings file and icon,
// the SQLite saved game, sharing into the pictures folder, the window's loop), web/WebGameRunner.cpp in the
// browser.
class GameRunner {
public:
    // Builds everything but the game's root, which the first logic frame makes (so its start-up is that
    // frame's). Throws when the window cannot be opened or the input script cannot be read.
    explicit GameRunner(AppOptions options);
    // Lets go of the game's single instances first, while the renderer, the audio device and the log they
    // use still exist; writes everything saved before it returns.
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    // Runs the game to its end with the driver that suits the run (headless: one logic frame after another
    // as fast as the CPU allows; a window: paced to the display) and returns the exit status: 0 after
    // --frames frames or when the window is closed, 1 when the run cannot start or a screenshot cannot be
    // written, 3 when another game holds the save folder, 4 when progress could not be written. A computer's
    // only: a page steps the game from its animation frames.
    int run();
    // The end of a run, once its driver is done: lets the game go (writing everything saved) and says what
    // could not be written (SavedGameSafety). Returns the exit status, from the frames' own. A computer's
    // only.
    int finish(int status);

    // False when the run cannot start (the replay cannot be written, or another game holds the save
    // folder; logged): nothing is to be run.
    bool ready() const { return ready_; }
    const AppOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }
    engine::Services& services() { return *services_; }
    engine::Log& log() { return log_; }
    engine::FrameClock& frames() { return frames_; }
    engine::SdlDisplayHost& display() { return *display_; }
    ReplayRecorder& recorder() { return recorder_; }
    const std::vector<engine::InputScriptEntry>& script() const { return script_; }

    // The start of a logic frame: the frame is counted, a headless run's wall clock follows the logic clock
    // (moved on by `pausedMs`, the time its pauses took), and the first frame makes the game's root.
    void beginLogicFrame(double pausedMs);
    // The autoplayer's turn in the input phase, when it plays.
    void autoplay();
    // The end of a logic frame: due timers, enter-frame handlers, the tween clock.
    void endLogicFrame();

    // Writes the window's pixels of the frame last drawn as a PNG; false when it cannot.
    bool writeScreenshot(const std::string& path);
    // Keeps the window's size, place and mode for the next start (window runs, at their end), beside the
    // sound switch. A computer's only.
    void saveWindowPlacement();

private:
    // Lets go of the game's single instances, while the renderer, the audio device and the log they use
    // still exist; again is harmless.
    void letTheGameGo();
    // Before anything else: where the log goes, the save folder and its stores (a computer's claimed for this
    // run: false, with notStartedStatus_, when another game holds it).
    bool openPlatform();
    // Opens this platform's display (a computer's window comes back where the player left it, with its icon;
    // a page's canvas is laid out by the page).
    void openDisplay(engine::SdlDisplayHost::Options displayOptions);
    // The device's settings, the sharing service and the pictures' drawer of this platform.
    void openPlatformServices(engine::WallClock& wallClock);

    AppOptions options_;
    engine::FrameClock frames_;
    engine::Log log_;
    std::string saveDir_;
    std::string windowSettingsPath_;
    std::unique_ptr<engine::SdlDisplayHost> display_;

    engine::SystemWallClock systemClock_;
    // Headless runs keep their own clock: it starts at the real time and moves 1/60 s per logic frame, and
    // on through a pause as a real clock would.
    engine::ManualWallClock virtualClock_;
    double wallStart_ = 0;
    engine::TimerScheduler timers_{0};
    std::uint64_t seed_;
    engine::SeededRandom random_;
    engine::TweenClock tweens_;
    std::unique_ptr<engine::Services> services_;

    std::unique_ptr<engine::StoreProvider> stores_;
    // The sound switch: on a computer kept in the window's settings file (headless runs keep it too, so that
    // a copy of the save folder plays a replay as the player saw it), which the start reads once.
    std::unique_ptr<engine::DeviceSettings> settings_;
    bool soundMutedAtStart_ = false;
    engine::SdlUrlOpener browser_;
    engine::RecordingUrlOpener noBrowser_;
    std::unique_ptr<game::LocalGamesService> localGames_;
    std::unique_ptr<engine::SharingService> sharing_;
    std::unique_ptr<engine::AsyncSvgRasterizer> pictureDrawer_;
    std::unique_ptr<engine::ShuffledFinishOrder> shuffledRaster_;
    std::unique_ptr<engine::SdlMixerAudioPlayer> audio_;

    std::vector<engine::InputScriptEntry> script_;
    ReplayRecorder recorder_;
    bool ready_ = false;
    int notStartedStatus_ = 1; // the exit status of a run that cannot start

    std::unique_ptr<game::TumbloqNinja> game_;
    std::unique_ptr<game::Autoplayer> autoplayer_;
};

} // namespace app
