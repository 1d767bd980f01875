#include "game/autoplay/GateRunAutoplay.h"

#include "game/ApplicationFacade.h"
#include "game/autoplay/Autoplayer.h"
#include "game/model/DataProxy.h"
#include "game/view/screens/ScreenInGame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace game {

namespace {

// Frames of waiting before the first tap of a run may come, and the chance per frame that it comes then.
constexpr std::uint64_t FIRST_TAP_DELAY = 20;
constexpr double FIRST_TAP_CHANCE = 0.05;
// The bot aims this far below a gap's middle: a jump lifts the hero about 47 units before it falls again,
// so the hero swings around the middle.
constexpr double AIM_BELOW_MIDDLE = 20;
// How far the aim wanders, either way, from frame to frame.
constexpr double AIM_JITTER = 8;
// Room kept between the hero and a gap's upper edge when the bot judges how high a jump may carry it, and
// above the lower edge for the few units the hero falls before a tap turns it round.
constexpr double EDGE_ROOM = 8;
constexpr double FALL_ROOM = 12;
// How far ahead, in frames, the bot thinks a tap through. Gate pairs enter more than this many frames
// before they can reach the hero, so every gate that matters is in sight.
constexpr int LOOK_AHEAD = 100;
// Now and then the bot looks away: the chance per frame, and for how many frames it does not tap.
constexpr double LAPSE_CHANCE = 1.0 / 3000;
constexpr int LAPSE_FRAMES = 28;
// Each run the bot means to pass this many gates (or one of the numbers up to the largest) and then lets
// the hero drop, so that a run ends after some dozens of gates.
constexpr int FEWEST_GATES_MEANT = 15;
constexpr int MOST_GATES_MEANT = 32;
constexpr int LOG_EVERY_GATES = 10;
constexpr std::size_t MOST_PAIRS = 4;

// What the bot remembers from one frame to the next while it plays one screen.
struct Memory {
    const ScreenInGame* screen = nullptr;
    std::uint64_t lastFrame = 0;
    std::uint64_t framesWaiting = 0;
    int karmaAtStart = 0;
    int gatesMeant = 0;
    int loggedTens = 0;
    int lapseFrames = 0;
    bool lettingGo = false;
};

// The memory for this frame: forgotten when the screen is another one or the bot was not asked last frame
// (a pop-up was open, or the screen was away).
Memory& memoryFor(const ScreenInGame& screen, std::uint64_t frame) {
    static Memory m;
    if (m.screen != &screen || m.lastFrame + 1 != frame) {
        m = Memory{};
        m.screen = &screen;
    }
    m.lastFrame = frame;
    return m;
}

int karma() {
    return DataProxy::of(ApplicationFacade::getInstance()).collectedKarma();
}

// How much higher the hero gets from a vertical speed before gravity turns it round (0 when not rising).
double riseFrom(double speed) {
    double rise = 0;
    for (double v = speed + ScreenInGame::GRAVITY_SPEED; v < 0; v += ScreenInGame::GRAVITY_SPEED) {
        rise -= v;
    }
    return rise;
}

double speedAfterTap(double speed) {
    return speed <= 0 ? speed + ScreenInGame::RACER_SECOND_JUMP_SPEED : ScreenInGame::RACER_JUMP_SPEED;
}

// A gate pair as the player sees it: where it stands across and where its gap lies up and down.
struct Pair {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

// What the bot sees of the screen this frame: the hero's box around its centre and the pairs not yet left
// behind, nearest first.
struct View {
    double heroLeft = 0;
    double heroRight = 0;
    double boxAbove = 0; // from the box's top edge down to the hero's centre
    double boxHeight = 0;
    double screenHeight = 0;
    std::array<Pair, MOST_PAIRS> pairs{};
    std::size_t pairCount = 0;
};

View look(const ScreenInGame& screen) {
    View view;
    const engine::Rectangle box = screen.heroBox();
    view.heroLeft = box.left();
    view.heroRight = box.right();
    view.boxAbove = screen.hero()->y() - box.top();
    view.boxHeight = box.height;
    view.screenHeight = screen.screenHeight();
    const auto& parts = screen.gatesArray();
    for (std::size_t i = 0; i < parts.size() && view.pairCount < MOST_PAIRS; ++i) {
        const GatePart& upper = *parts[i];
        const double right = upper.x() + upper.bmpData().width;
        if (!upper.isGateCounter() || right <= view.heroLeft) {
            continue;
        }
        Pair pair{upper.x(), right, upper.bmpData().height, upper.bmpData().height + screen.gateGapHeight()};
        if (i + 1 < parts.size() && !parts[i + 1]->isGateCounter()) {
            pair.bottom = parts[i + 1]->y();
        }
        view.pairs[view.pairCount++] = pair;
    }
    return view;
}

// The bot's rule of thumb, `frames` from now: aim a little below the middle of the next gap (inside a gate,
// lean towards the gap after it as far as this one allows) and tap when the hero is below the aim and not
// rising enough to get there, unless the jump would lift it into the gap's upper part.
bool wantsTap(const View& view, int frames, double y, double speed, double jitter) {
    const double shift = frames * ScreenInGame::GATE_SPEED;
    const double half = view.boxHeight / 2;
    const Pair* first = nullptr;
    const Pair* second = nullptr;
    for (std::size_t i = 0; i < view.pairCount && second == nullptr; ++i) {
        if (view.pairs[i].right - shift > view.heroLeft) {
            (first == nullptr ? first : second) = &view.pairs[i];
        }
    }
    const auto aimFor = [&](const Pair& p) { return (p.top + p.bottom) / 2 + AIM_BELOW_MIDDLE + jitter; };
    double aim = view.screenHeight / 2;
    double ceiling = ScreenInGame::TOP_BOUND + view.boxHeight;
    if (first != nullptr) {
        aim = aimFor(*first);
        ceiling = first->top + half + EDGE_ROOM;
        if (second != nullptr && view.heroRight > first->left - shift) {
            const double highest = first->top + half + riseFrom(ScreenInGame::RACER_JUMP_SPEED) + EDGE_ROOM;
            const double lowest = std::max(highest, first->bottom - half - FALL_ROOM);
            aim = std::clamp(aimFor(*second), highest, lowest);
        }
    }
    const double below = y - aim;
    return below > 0 && riseFrom(speed) < below && y - riseFrom(speedAfterTap(speed)) >= ceiling;
}

// Frames the hero lasts (at most LOOK_AHEAD) if it taps now or not and then follows the rule of thumb.
int framesLasting(const View& view, double y, double speed, bool tapNow) {
    for (int frame = 0; frame < LOOK_AHEAD; ++frame) {
        if (frame == 0 ? tapNow : wantsTap(view, frame, y, speed, 0)) {
            speed = speedAfterTap(speed);
        }
        speed += ScreenInGame::GRAVITY_SPEED;
        y += speed;
        if (y >= view.screenHeight - ScreenInGame::BOTTOM_BOUND_OFFSET || y < ScreenInGame::TOP_BOUND) {
            return frame;
        }
        const double shift = (frame + 1) * ScreenInGame::GATE_SPEED;
        const double top = y - view.boxAbove, bottom = top + view.boxHeight;
        for (std::size_t i = 0; i < view.pairCount; ++i) {
            const Pair& p = view.pairs[i];
            if (p.left - shift < view.heroRight && view.heroLeft < p.right - shift &&
                (top < p.top || bottom > p.bottom)) {
                return frame;
            }
        }
    }
    return LOOK_AHEAD;
}

} // namespace

void GateRunAutoplay::frame(Autoplayer& player, ScreenInGame& screen) {
    Memory& mind = memoryFor(screen, player.services().frames.frame());
    if (!screen.hero() || screen.isGameOver() || !screen.isListeningToTouches()) {
        return;
    }
    if (!screen.isGameStarted()) {
        if (++mind.framesWaiting >= FIRST_TAP_DELAY && player.random().next() < FIRST_TAP_CHANCE) {
            const Memory fresh{mind.screen, mind.lastFrame};
            mind = fresh;
            mind.karmaAtStart = karma();
            mind.loggedTens = mind.karmaAtStart / LOG_EVERY_GATES;
            mind.gatesMeant = FEWEST_GATES_MEANT +
                              engine::pickIndex(player.random(), MOST_GATES_MEANT - FEWEST_GATES_MEANT + 1);
            player.record("gate run: first tap, meaning to pass " + std::to_string(mind.gatesMeant) +
                          " gates");
            player.tapStage();
        }
        return;
    }

    const int passed = karma() - mind.karmaAtStart;
    if (const int tens = karma() / LOG_EVERY_GATES; tens > mind.loggedTens) {
        mind.loggedTens = tens;
        player.record("gate run: " + std::to_string(tens * LOG_EVERY_GATES) + " gates passed");
    }
    if (passed >= mind.gatesMeant) {
        if (!mind.lettingGo) {
            mind.lettingGo = true;
            player.record("gate run: " + std::to_string(passed) + " gates passed, letting the hero drop");
        }
        return;
    }
    if (player.random().next() < LAPSE_CHANCE) {
        mind.lapseFrames = LAPSE_FRAMES;
    }
    const double jitter = (player.random().next() * 2 - 1) * AIM_JITTER;
    if (mind.lapseFrames > 0) {
        --mind.lapseFrames;
        return;
    }

    // The rule of thumb decides, unless thinking ahead shows that the other choice keeps the hero alive
    // longer.
    const View view = look(screen);
    const double y = screen.hero()->y(), speed = screen.hero_y_speed();
    const bool rule = wantsTap(view, 0, y, speed, jitter);
    const int withRule = framesLasting(view, y, speed, rule);
    const bool overrule = withRule < LOOK_AHEAD && framesLasting(view, y, speed, !rule) > withRule;
    if (overrule != rule) {
        player.tapStage();
    }
}

} // namespace game
