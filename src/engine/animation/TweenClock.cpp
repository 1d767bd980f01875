#include "engine/animation/TweenClock.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// The slot is emptied before the tween can be destroyed: its destructor (through the captures of its
// callbacks) may come back to the clock, which then finds the vectors consistent.
void discard(std::shared_ptr<Tween>& slot) {
    const std::shared_ptr<Tween> doomed = std::move(slot);
    slot = nullptr;
}

} // namespace

// Ends the tick (drops finished tweens, appends the pending ones) even if an onComplete throws.
class TweenClock::TickScope {
public:
    explicit TickScope(TweenClock& clock) : clock_(clock) { clock_.ticking_ = true; }
    ~TickScope() { clock_.finishTick(); }
    TickScope(const TickScope&) = delete;
    TickScope& operator=(const TickScope&) = delete;

private:
    TweenClock& clock_;
};

class TweenClock::EditScope {
public:
    explicit EditScope(TweenClock& clock) : clock_(clock) { ++clock_.editDepth_; }
    ~EditScope() { --clock_.editDepth_; }
    EditScope(const EditScope&) = delete;
    EditScope& operator=(const EditScope&) = delete;

private:
    TweenClock& clock_;
};

template <class Match> void TweenClock::discardWhere(Match match) {
    {
        const EditScope edit(*this);
        for (auto* slots : {&tweens_, &pending_}) {
            // The size is read again each time: a destroyed tween may add another one.
            for (std::size_t i = 0; i < slots->size(); ++i) {
                if ((*slots)[i] && match(*(*slots)[i])) {
                    discard((*slots)[i]);
                }
            }
        }
    }
    compact();
}

void TweenClock::add(std::shared_ptr<Tween> tween) {
    if (!tween || contains(tween)) {
        return;
    }
    (ticking_ ? pending_ : tweens_).push_back(std::move(tween));
}

void TweenClock::remove(const std::shared_ptr<Tween>& tween) {
    if (tween) {
        discardWhere([&](const Tween& candidate) { return &candidate == tween.get(); });
    }
}

void TweenClock::removeTweensOf(const void* target) {
    discardWhere([&](const Tween& candidate) { return candidate.target() == target; });
}

void TweenClock::purge() {
    discardWhere([](const Tween&) { return true; });
}

void TweenClock::advanceTime(double seconds) {
    if (ticking_) {
        return;
    }
    const double step = seconds > 0.0 ? seconds : 0.0;
    elapsedTime_ += step;
    const TickScope tick(*this);
    // Only the tweens present when the tick began; each slot is read again because callbacks may
    // empty it.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
        // A local owner keeps the tween alive while it runs, even if its onComplete removes it.
        const std::shared_ptr<Tween> tween = tweens_[i];
        if (!tween) {
            continue;
        }
        if (tween->targetExpired()) {
            discard(tweens_[i]);
            continue;
        }
        tween->advanceTime(step);
    }
}

bool TweenClock::contains(const std::shared_ptr<Tween>& tween) const {
    if (!tween) {
        return false;
    }
    const auto holds = [&](const std::vector<std::shared_ptr<Tween>>& slots) {
        return std::find(slots.begin(), slots.end(), tween) != slots.end();
    };
    return holds(tweens_) || holds(pending_);
}

std::size_t TweenClock::size() const {
    const auto live = [](const std::vector<std::shared_ptr<Tween>>& slots) {
        return static_cast<std::size_t>(
            std::count_if(slots.begin(), slots.end(), [](const auto& slot) { return slot != nullptr; }));
    };
    return live(tweens_) + live(pending_);
}

void TweenClock::finishTick() {
    {
        const EditScope edit(*this);
        for (std::size_t i = 0; i < tweens_.size(); ++i) {
            if (tweens_[i] && tweens_[i]->isComplete()) {
                discard(tweens_[i]);
            }
        }
    }
    ticking_ = false;
    compact();
    // Moving leaves every tween alive, so nothing can call back into the clock in this loop.
    for (auto& tween : pending_) {
        if (tween) {
            tweens_.push_back(std::move(tween));
        }
    }
    pending_.clear();
}

void TweenClock::compact() {
    if (ticking_ || editDepth_ > 0) {
        return;
    }
    // Only empty slots are erased, so no tween is destroyed while a vector is being rearranged.
    std::erase(tweens_, nullptr);
    std::erase(pending_, nullptr);
}

} // namespace engine
