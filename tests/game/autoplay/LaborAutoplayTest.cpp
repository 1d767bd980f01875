#include "game/GameFixture.h"

#include "game/autoplay/Autoplayer.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/view/screens/ScreenLabor.h"
#include "game/view/screens/ScreenMainMenue.h"

#include <cstddef>
#include <new>

namespace {

using namespace game;

// One place in memory that every screen made through it takes as soon as the screen before has let it go, as
// a browser's memory often hands a new screen the very place of the one just discarded. A screen made while
// the place is still held gets memory of its own.
struct ScreenSlot {
    alignas(std::max_align_t) static inline std::byte memory[1 << 18];
    static inline bool held = false;
};

template <class T> struct SlotAllocator {
    using value_type = T;
    SlotAllocator() = default;
    template <class U> explicit SlotAllocator(const SlotAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (!ScreenSlot::held && n * sizeof(T) <= sizeof(ScreenSlot::memory)) {
            ScreenSlot::held = true;
            return reinterpret_cast<T*>(ScreenSlot::memory);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) {
        if (reinterpret_cast<std::byte*>(p) == ScreenSlot::memory) {
            ScreenSlot::held = false;
        } else {
            ::operator delete(p);
        }
    }
    template <class U> bool operator==(const SlotAllocator<U>&) const { return true; }
};

class LaborVisit : public gametest::GameFixture {};

// The main menu and the laboratory after it are made in the same place in memory: the laboratory is still a
// new screen to the player, who buys the juice and goes home.
TEST_F(LaborVisit, ANewScreenWhereTheLastOneLayIsStillANewScreen) {
    writeSavedGame(
        {{"gold", 2.0}, {"grapes", 1.0}, {"monsterKilled", 2.0}, {"accuracy_lvl", 0.0}, {"damage_lvl", 3.0}});
    start();
    stepUntil([&] { return core() && core()->navigator(); });
    ASSERT_TRUE(core() && core()->navigator());
    core()->navigator()->addScreen("ScreenMainMenue", [] {
        return std::allocate_shared<ScreenMainMenue>(SlotAllocator<ScreenMainMenue>{});
    });
    core()->navigator()->addScreen(
        "ScreenLabor", [] { return std::allocate_shared<ScreenLabor>(SlotAllocator<ScreenLabor>{}); });

    Autoplayer player(services, 7);
    for (int frame = 0;
         frame < 1500 && !log.contains("autoplay laboratory: home") && !hub().hasMediator("ScreenInGame");
         ++frame) {
        step(1, [&] { player.frame(); });
    }
    ASSERT_TRUE(log.contains("autoplay main menu: to the laboratory"));
    EXPECT_TRUE(log.contains("autoplay laboratory: buy Juice Bottle"));
    EXPECT_TRUE(log.contains("autoplay laboratory: home")) << "stayed in the laboratory";
}

} // namespace
