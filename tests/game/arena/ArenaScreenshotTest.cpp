// Pictures of fights drawn by the real renderer, for a person to look at: written only when the environment
// variable TN_ARENA_SCREENSHOTS names a folder, skipped otherwise.
#include "game/effects/EffectsFixture.h"

#include "engine/core/Saturating.h"
#include "engine/platform/LogicFrame.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/SdlDisplayHost.h"
#include "engine/platform/UrlOpener.h"
#include "engine/store/SqliteStore.h"
#include "game/ApplicationFacade.h"
#include "game/SoundManager.h"
#include "game/TextureManager.h"
#include "game/TumbloqNinja.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/mediators/PopUpMediator.h"
#include "game/model/DataProxy.h"
#include "game/view/components/arena/CriticalDamageLabel.h"
#include "game/view/screens/GameScreensConfig.h"
#include "game/view/screens/ScreenArena.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

using namespace game;

namespace {

// Runs the real game on a headless SDL display with SQLite saves in a temporary folder, and steps
// its logic frames by hand. Pictures are taken between steps.
class ArenaScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        const char* folder = std::getenv("TN_ARENA_SCREENSHOTS");
        // An empty value counts as unset. Google Test still calls TearDown() after a skip in
        // SetUp(), so everything there has to cope with pointers that were never filled.
        if (folder == nullptr || *folder == '\0') {
            GTEST_SKIP() << "set TN_ARENA_SCREENSHOTS to a folder to draw the arena's pictures";
        }
        outDir = folder;
        std::filesystem::create_directories(outDir);
        // The process id keeps test processes running side by side out of each other's saves. The
        // folder is emptied first because an earlier process may have had the same id.
        saveDir = std::filesystem::temp_directory_path() / ("tn-arena-shots-" + std::to_string(::getpid()));
        std::filesystem::remove_all(saveDir);
        stores = std::make_unique<engine::SqliteStoreProvider>(saveDir.string(), log);
        display = std::make_unique<engine::SdlDisplayHost>(engine::SdlDisplayHost::Options{.headless = true});
        services = std::make_unique<engine::Services>(
            engine::Services{log, frames, wallClock, timers, random, tweens, *display});
        services->stores = stores.get();
        services->urlOpener = &urlOpener;
        // These singletons outlive a test, so they are reset before the game is built as well as
        // after it.
        ApplicationFacade::resetInstance();
        TextureManager::resetInstance();
        // The game is built inside a logic frame, after the hub has its services, so its start-up
        // already finds both in place.
        engine::startLogicFrame(*services);
        hub().setServices(services.get());
        root = std::make_unique<TumbloqNinja>(*services);
        engine::finishLogicFrame(*services);
        stepUntil([&] { return hub().hasMediator("ScreenMainMenue"); }, 200);
    }
    void TearDown() override {
        // The game goes before the singletons and the display it was built on.
        root.reset();
        ApplicationFacade::resetInstance();
        TextureManager::resetInstance();
        SoundManager::resetInstance();
        display.reset();
        // With an error code, remove_all() reports a failed removal through it instead of throwing
        // out of TearDown().
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }

    ApplicationFacade& hub() { return ApplicationFacade::getInstance(); }
    GameData& gameData() { return hub().retrieveProxyAs<DataProxy>(DataProxy::NAME)->gameData(); }
    void step() {
        engine::startLogicFrame(*services);
        engine::finishLogicFrame(*services);
    }
    // Checks before each step, so a condition that already holds takes no frame. A result equal to
    // `limit` means it was not met in time, or only by the very last step; the tests therefore ask
    // for less than the limit.
    int stepUntil(const std::function<bool()>& condition, int limit) {
        int n = 0;
        while (!condition() && n < limit) {
            step();
            ++n;
        }
        return n;
    }
    // Five finished fights are set so that this is not the first one. The result is null if the
    // active screen is not the arena, which the tests check before using it.
    std::shared_ptr<ScreenArena> enterArena(std::int32_t karma) {
        gameData().setCollectedKarma(karma);
        gameData().statisticData().setArenasPlayAmount(5);
        hub().sendNotification(ApplicationFacade::SHOW_SCREEN,
                               GameScreensConfig::getInstance().arenaScreenConfig());
        stepUntil([&] { return hub().hasMediator("ScreenArena"); }, 100);
        auto core =
            std::dynamic_pointer_cast<CoreGameMediator>(hub().retrieveMediator(CoreGameMediator::NAME));
        return std::dynamic_pointer_cast<ScreenArena>(core->navigator()->activeScreen());
    }
    // Draws the present state without taking a logic frame, so two calls in a row show the same
    // moment. The frame number is printed to tell where in the fight the picture belongs.
    void shoot(const std::string& name) {
        display->drawFrame();
        const std::string path = (outDir / name).string();
        EXPECT_TRUE(engine::savePng(display->readPixels(), path)) << path;
        std::cout << "logic frame " << frames.frame() << ": " << path << "\n";
    }

    std::filesystem::path outDir;
    std::filesystem::path saveDir;
    engine::FrameClock frames;
    engine::Log log;
    engine::ManualWallClock wallClock{1.8e12};
    engine::TimerScheduler timers;
    gametest::TestRandom random;
    engine::TweenClock tweens;
    engine::RecordingUrlOpener urlOpener;
    std::unique_ptr<engine::SqliteStoreProvider> stores;
    std::unique_ptr<engine::SdlDisplayHost> display;
    std::unique_ptr<engine::Services> services;
    std::unique_ptr<TumbloqNinja> root;
};

TEST_F(ArenaScreenshots, AFightAFrozenMonsterAndTheKill) {
    ShurikenData& shuriken = gameData().shurikenData();
    shuriken.setDamage_lvl(4);
    shuriken.setAccuracy_lvl(10);
    shuriken.setCritical_chance_lvl(5);
    shuriken.setPoison_chance_lvl(8);
    gameData().setMonsterKilled(7);
    auto screen = enterArena(40);
    ASSERT_TRUE(screen);
    // In flight, with numbers rising.
    ASSERT_LT(
        stepUntil([&] { return screen->shurikens().size() >= 4 && screen->labels().size() >= 3; }, 2000),
        2000);
    shoot("arena-fight.png");
    // Frozen: the next hit is sure to freeze.
    shuriken.setFreez_lvl(50);
    ASSERT_LT(stepUntil([&] { return screen->freezCristals()->visible(); }, 2000), 2000);
    for (int i = 0; i < 8; ++i) {
        step();
    }
    shoot("arena-frozen.png");
    // The kill: the cloud burst, then the first of the kill's loot springing up through its last puffs.
    shuriken.setDamage_lvl(100);
    ASSERT_LT(stepUntil([&] { return screen->monsterIsDead(); }, 2000), 2000);
    for (int i = 0; i < 3; ++i) {
        step();
    }
    shoot("arena-kill.png");
    // Eleven frames after the kill in all. The screen first asks for loot ten frames after it, so
    // one frame fewer than ten would leave lootItems() empty.
    for (int i = 0; i < 8; ++i) {
        step();
    }
    EXPECT_TRUE(screen->cloudBurst()->isRunning());
    EXPECT_FALSE(screen->lootItems().empty());
    shoot("arena-kill-loot.png");
    // Now 36 frames after the kill, by when loot has been due three times, after 10, 20 and 30
    // frames.
    for (int i = 0; i < 25; ++i) {
        step();
    }
    shoot("arena-loot.png");
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one ending
// at x 10 and one beginning there give false.
static bool overlap(const engine::Rectangle& a, const engine::Rectangle& b) {
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// Critical numbers rise from behind the monster, its ice coat and its HP bar: they must read across them.
TEST_F(ArenaScreenshots, CriticalNumbersOverTheHpBarAndTheFrozenMonster) {
    ShurikenData& shuriken = gameData().shurikenData();
    shuriken.setDamage_lvl(40);
    shuriken.setAccuracy_lvl(10);
    shuriken.setCritical_chance_lvl(20); // every hit is critical
    shuriken.setFreez_lvl(50);           // and the first one freezes
    gameData().setMonsterKilled(30);
    auto screen = enterArena(60);
    ASSERT_TRUE(screen);
    // A critical number overlapping the object by at least `depth` units from its top.
    const auto critOver = [&](const engine::DisplayObject& what, double depth) {
        // The target and the labels are measured with the same argument, so their rectangles lie
        // in one coordinate space and can be compared.
        const engine::Rectangle target = what.getBounds(nullptr);
        for (const auto& label : screen->labels()) {
            const engine::Rectangle bounds = label->getBounds(nullptr);
            // The cast gives null for normal and poison numbers, which leaves only the critical
            // ones. With a depth of 20 and a target top at 300, the number's bottom has to be at
            // 320 or lower on the screen; a depth of 0 asks for no more than the overlap.
            if (dynamic_cast<const CriticalDamageLabel*>(label.get()) != nullptr && overlap(bounds, target) &&
                bounds.bottom() >= target.top() + depth) {
                return true;
            }
        }
        return false;
    };
    ASSERT_LT(stepUntil([&] { return screen->freezCristals()->visible() && critOver(*screen->hpBar(), 0.0); },
                        3000),
              3000);
    shoot("arena-crit-over-hp-bar.png");
    // If this already holds in the frame of the first picture, no step is taken and both pictures
    // show the same moment.
    ASSERT_LT(stepUntil(
                  [&] {
                      return screen->freezCristals()->visible() &&
                             critOver(*screen->monsterFrozenImage(), 20.0);
                  },
                  3000),
              3000);
    shoot("arena-crit-over-frozen.png");
}

} // namespace
