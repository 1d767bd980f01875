#pragma once

#include "engine/animation/Transitions.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Moves numeric properties of one target object from their values at the start to given end values
// over a duration, after an optional delay. Once the target has expired the tween does nothing more.
class Tween {
public:
    // A target that is already gone (or an empty weak_ptr) gives a tween that is expired from the start.
    // A negative or NaN duration counts as 0: the tween jumps to its end on the first step past the delay.
    Tween(std::weak_ptr<const void> target, double durationSeconds,
          Transitions::Ease ease = Transitions::linear);

    // The start value is read through get when the tween starts (at once if it has started already).
    Tween& animate(std::function<double()> get, std::function<void(double)> set, double end);
    // Called once, after the end values are set; never for a tween whose target expired.
    Tween& setOnComplete(std::function<void()> callback);
    // A negative or NaN delay counts as 0.
    Tween& setDelay(double seconds);

    // Time does not run backwards: a step that is not positive does nothing.
    void advanceTime(double seconds);

    bool isComplete() const;
    bool targetExpired() const;
    // The target's address as taken at construction, still given after it expired so that an owner
    // can remove its tweens from its destructor.
    const void* target() const { return targetAddress_; }

    double currentTime() const { return currentTime_; }
    double totalTime() const { return delay_ + duration_; }
    double progress() const;

private:
    struct Property {
        std::function<double()> get;
        std::function<void(double)> set;
        double start = 0.0;
        double end = 0.0;
    };

    void start();
    void apply(double t);
    void finish();

    std::weak_ptr<const void> target_;
    const void* targetAddress_;
    double duration_;
    Transitions::Ease ease_;
    double delay_ = 0.0;
    double currentTime_ = 0.0;
    bool started_ = false;
    bool complete_ = false;
    std::vector<Property> properties_;
    std::function<void()> onComplete_;
};

} // namespace engine
