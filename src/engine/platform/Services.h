#pragma once

#include "engine/animation/TweenClock.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/RandomSource.h"
#include "engine/core/TimerScheduler.h"
#include "engine/core/WallClock.h"
#include "engine/platform/DisplayHost.h"

namespace engine {

class AnalyticsService;
class AppShell;
class AsyncSvgRasterizer;
class AudioPlayer;
class DeviceSettings;
class OnlineGamesService;
class SharingService;
class StoreProvider;
class UrlOpener;

// Everything from outside that the game uses, handed over once at start. The program fills it with the
// real things; tests with their own.
struct Services {
    Log& log;
    FrameClock& frames;
    WallClock& wallClock;
    TimerScheduler& timers;
    RandomSource& random;
    TweenClock& tweens;
    DisplayHost& display;
    // Sound output; none until the program sets it.
    AudioPlayer* audio = nullptr;
    // Opens the named stores of the saved game; none until the program sets it.
    StoreProvider* stores = nullptr;
    // Opens web pages; none until the program sets it.
    UrlOpener* urlOpener = nullptr;
    // Web analytics, the online games service and sharing; none where the device lacks them.
    AnalyticsService* analytics = nullptr;
    OnlineGamesService* onlineGames = nullptr;
    SharingService* sharing = nullptr;
    // The player's settings the device keeps apart from the saved game (the sound switch); none: every run
    // starts with sound on.
    DeviceSettings* settings = nullptr;
    // The loop running the game (pause, quit); none in tests that do not need it.
    AppShell* shell = nullptr;
    // Draws the pictures at start-up (and again when asked for); none until the program sets it.
    AsyncSvgRasterizer* svgRasterizer = nullptr;
};

} // namespace engine
