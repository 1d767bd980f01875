// The heaviest frame of a fight: 20 stars in flight, 20 damage numbers (a third of them poison numbers with
// their puffs), 20 coins and grapes falling and three glitter effects, moved by the arena's frame handler
// and the effects' own handlers and drawn into the recording renderer. The scene is built afresh every
// WINDOW frames outside the measured time, before anything has left it, so every measured frame carries the
// full load. Allocations are counted at malloc, beneath every operator new of this program.

#include "art/ArtClasses.h"
#include "engine/animation/TweenClock.h"
#include "engine/core/FrameClock.h"
#include "engine/core/Log.h"
#include "engine/core/SeededRandom.h"
#include "engine/core/TimerScheduler.h"
#include "engine/core/WallClock.h"
#include "engine/platform/DisplayHost.h"
#include "engine/platform/Services.h"
#include "game/ApplicationFacade.h"
#include "game/TextureManager.h"
#include "game/model/MonsterUtil.h"
#include "game/model/SkinUtil.h"
#include "game/view/components/arena/CoinArenaItem.h"
#include "game/view/components/arena/GrapesArenaItem.h"
#include "game/view/components/arena/ShurikenArenaComponent.h"
#include "game/view/components/effects/MagicAppearEffectComponent.h"
#include "game/view/screens/ScreenArena.h"
#include "game/view/theme/CustomTheme.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" void* __libc_malloc(std::size_t size) noexcept;

namespace {

std::atomic<std::uint64_t> mallocCount{0};

} // namespace

// Every allocation of the program (operator new included) ends up here.
extern "C" void* malloc(std::size_t size) noexcept {
    mallocCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

namespace {

constexpr int ITEMS = 20;
constexpr int GLITTERS = 3;
// Frames one scene is measured for: the fastest star, thrown furthest right, is still on the screen and no
// number or loot item has left yet.
constexpr int WINDOW = 20;
constexpr double GLITTER_WIDTH = 405;
constexpr double GLITTER_HEIGHT = 60;

// The engine's services, a stage on a recording display with the game's theme, and the arena's pictures.
struct ArenaWorld {
    engine::FrameClock frames;
    engine::Log log;
    engine::RecordingDisplayHost display{640, 960};
    engine::ManualWallClock wallClock;
    engine::TimerScheduler timers;
    engine::SeededRandom random{1};
    engine::TweenClock tweens;
    engine::Services services{log, frames, wallClock, timers, random, tweens, display};
    engine::Stage& stage = display.createStage(640, 960);
    std::shared_ptr<engine::Sprite> root = std::make_shared<engine::Sprite>();
    std::unique_ptr<game::CustomTheme> theme;
    std::shared_ptr<game::ScreenArena> screen;
    game::SkinData skin = *game::SkinUtil::getSkinData("HERO_ID_START_HERO");

    ArenaWorld() {
        game::ApplicationFacade::getInstance().setServices(&services);
        game::TextureManager& textures = game::TextureManager::getInstance();
        textures.setStage({640, 960});
        textures.setDesignSize({640, 960});
        for (const game::ArtClass* art :
             {&game::art::BlackRamp, &game::art::TreasureAndShovel, &game::art::FreezCristals,
              skin.heroSkin_Class(), skin.heroSkin_Shuriken_Class(), &game::art::ID_1_StartMonster,
              &game::art::ID_1_StartMonsterFrozenLayer, &game::art::GoldIcon, &game::art::GrapesIcon,
              &game::art::PoisonCloud, &game::art::DestoyCloud}) {
            textures.registerTexture(*art);
        }
        bool loaded = false;
        textures.load([&] { loaded = true; });
        for (double ms = 1; !loaded && ms < 10000; ++ms) {
            timers.advanceTo(ms);
        }
        stage.addChild(root);
        theme = std::make_unique<game::CustomTheme>(root, display.renderer());
    }
    ~ArenaWorld() {
        screen.reset();
        stage.removeChildren();
        theme.reset();
        game::ApplicationFacade::resetInstance();
        game::TextureManager::resetInstance();
    }

    // A new arena in the middle of a fight with the full load on it.
    void buildScene() {
        root->removeChildren();
        screen = std::make_shared<game::ScreenArena>();
        root->addChild(screen);
        screen->setUpForSkin(skin);
        screen->setUpForMonster(
            game::MonsterUtil::getMonsterDataForId(game::MonsterUtil::MONSTER_ID_1_START_MONSTER));
        screen->startArena();
        const double heroX = screen->heroImage()->x();
        for (int i = 0; i < ITEMS; ++i) {
            auto shuriken = std::make_shared<game::ShurikenArenaComponent>(*skin.heroSkin_Shuriken_Class());
            shuriken->setMiss(true);
            shuriken->setRotationSpeed(skin.shuriken_config_rotation_speed());
            screen->addShuriken(shuriken);
            shuriken->setX(heroX + i * (640 - heroX - 8 * WINDOW) / ITEMS);
            shuriken->setAlpha(i / double(ITEMS));
        }
        for (int i = 0; i < ITEMS; ++i) {
            switch (i % 3) {
            case 0:
                screen->createNormalDmgLabel(100 + i);
                break;
            case 1:
                screen->createCritDmgLabel(1000 + i);
                break;
            default:
                screen->applayPoison(10 + i);
                break;
            }
        }
        for (int i = 0; i < ITEMS; ++i) {
            if (i % 5 == 4) {
                screen->createLootItem(std::make_shared<game::GrapesArenaItem>());
            } else {
                screen->createLootItem(std::make_shared<game::CoinArenaItem>());
            }
        }
        for (int i = 0; i < GLITTERS; ++i) {
            auto glitter = std::make_shared<game::MagicAppearEffectComponent>(GLITTER_WIDTH, GLITTER_HEIGHT);
            glitter->setPosition(117, 300 + i * 100);
            root->addChild(glitter);
        }
    }
};

void BM_ArenaHeaviestFrame(benchmark::State& state) {
    ArenaWorld world;
    const bool draw = state.range(0) != 0;
    // One window first, so that the renderer's list of drawn quads and every font's glyph cache have grown
    // to their working size.
    world.buildScene();
    for (int i = 0; i < WINDOW; ++i) {
        world.stage.advanceFrame();
        world.stage.render(world.display.recordingRenderer());
    }
    world.buildScene();
    int framesInScene = 0;
    std::uint64_t allocations = 0;
    bool loadKept = true;
    for (auto _ : state) {
        if (framesInScene == WINDOW) {
            state.PauseTiming();
            world.buildScene();
            framesInScene = 0;
            state.ResumeTiming();
        }
        const std::uint64_t before = mallocCount.load(std::memory_order_relaxed);
        world.stage.advanceFrame();
        if (draw) {
            world.stage.render(world.display.recordingRenderer());
        }
        allocations += mallocCount.load(std::memory_order_relaxed) - before;
        ++framesInScene;
        const game::ScreenArena& s = *world.screen;
        loadKept = loadKept && s.shurikens().size() == ITEMS && s.labels().size() == ITEMS &&
                   s.lootItems().size() == ITEMS;
    }
    if (!loadKept) {
        state.SkipWithError("the scene lost part of its load within a window");
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

} // namespace

// Argument: whether the frame is drawn (0: the frame handlers only).
BENCHMARK(BM_ArenaHeaviestFrame)->ArgName("draw")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
