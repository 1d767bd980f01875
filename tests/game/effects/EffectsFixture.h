#pragma once

#include "art/ArtClasses.h"
#include "engine/animation/TweenClock.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/ScriptedRandom.h"
#include "engine/core/SeededRandom.h"
#include "engine/core/TimerScheduler.h"
#include "engine/core/WallClock.h"
#include "engine/platform/DisplayHost.h"
#include "engine/platform/LogicFrame.h"
#include "engine/platform/Services.h"
#include "engine/platform/ThreadedSvgRasterizer.h"
#include "game/ApplicationFacade.h"
#include "game/TextureManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace gametest {

// Hands out scripted values first, then seeded ones.
class TestRandom : public engine::RandomSource {
public:
    // Adds to the end of the queue, so several calls in a row are drawn in the order they were
    // made.
    void script(const std::vector<double>& values) {
        for (double v : values) {
            scripted_.push(v);
        }
    }
    std::size_t scriptedLeft() const { return scripted_.remaining(); }
    // Scripted values do not use up seeded ones. The fixed seed makes rolls beyond the script the
    // same on each run.
    double next() override { return scripted_.remaining() > 0 ? scripted_.next() : seeded_.next(); }

private:
    engine::ScriptedRandom scripted_;
    engine::SeededRandom seeded_{11};
};

// A 640 × 960 stage on a recording display with the sky's and the effects' pictures drawn, and the hub's
// services pointing at this fixture's clocks and random source; no game is started.
class EffectsFixture : public ::testing::Test {
protected:
    EffectsFixture() : display(640, 960), services{log, frames, wallClock, timers, random, tweens, display} {
        game::ApplicationFacade::resetInstance();
        game::TextureManager::resetInstance();
        display.createStage(640, 960);
        services.svgRasterizer = &rasterizer;
        game::ApplicationFacade::getInstance().setServices(&services);
        game::TextureManager& textures = game::TextureManager::getInstance();
        textures.setStage({640, 960});
        textures.setDesignSize({640, 960});
        for (const game::ArtClass* art :
             {&game::art::SkyBGBlue, &game::art::SkyBGRed, &game::art::Cloud_1, &game::art::Cloud_2,
              &game::art::Cloud_3, &game::art::Cloud_4, &game::art::LandscapeBG_1, &game::art::LandscapeBG_2,
              &game::art::LandscapeBG_3, &game::art::LandscapeBG_4, &game::art::RedArrow,
              &game::art::DestoyCloud}) {
            textures.registerTexture(*art);
        }
        bool loaded = false;
        textures.load([&] { loaded = true; });
        for (double ms = 1; !loaded && ms < 1000; ++ms) {
            timers.advanceTo(ms);
        }
        EXPECT_TRUE(loaded);
    }
    ~EffectsFixture() override {
        game::ApplicationFacade::resetInstance();
        game::TextureManager::resetInstance();
    }

    engine::Stage& stage() { return *display.stage(); }
    // Runs logic frames as the program does: timers, enter-frame handlers, the tween clock.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            engine::startLogicFrame(services);
            engine::finishLogicFrame(services);
        }
    }

    engine::FrameClock frames;
    engine::Log log;
    engine::RecordingDisplayHost display;
    engine::ManualWallClock wallClock;
    engine::TimerScheduler timers;
    TestRandom random;
    engine::TweenClock tweens;
    engine::Services services;
    engine::ThreadedSvgRasterizer rasterizer;
};

} // namespace gametest
