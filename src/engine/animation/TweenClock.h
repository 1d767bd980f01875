#pragma once

#include "engine/animation/Tween.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// The shared clock that drives every running tween, in seconds. Tweens are advanced in the order they
// were added; onComplete callbacks may add, remove or purge tweens on the same clock while it ticks.
class TweenClock {
public:
    // Ignored for a null tween or one already on the clock. A tween added during a tick is first
    // advanced on the next tick.
    void add(std::shared_ptr<Tween> tween);
    // The tween is not advanced any more, not even later in the current tick.
    void remove(const std::shared_ptr<Tween>& tween);
    void removeTweensOf(const void* target);
    // Advances the tweens that were on the clock when the tick began. A negative or NaN step counts as 0;
    // a call from inside a tick (an onComplete advancing the clock) does nothing.
    void advanceTime(double seconds);
    // Stops and discards every tween without calling any onComplete; also safe inside a tick.
    void purge();

    bool contains(const std::shared_ptr<Tween>& tween) const;
    std::size_t size() const;
    double elapsedTime() const { return elapsedTime_; }

private:
    class TickScope;
    class EditScope;

    template <class Match> void discardWhere(Match match);
    void finishTick();
    void compact();

    // Removed tweens leave a null slot until the end of the tick, so indices stay valid while ticking.
    std::vector<std::shared_ptr<Tween>> tweens_;
    // Tweens added during a tick, appended to tweens_ when it ends.
    std::vector<std::shared_ptr<Tween>> pending_;
    bool ticking_ = false;
    // Removals in progress; a tween destroyed by one may call back into the clock, which must not
    // compact the vectors under the loop that is emptying them.
    int editDepth_ = 0;
    double elapsedTime_ = 0.0;
};

} // namespace engine
