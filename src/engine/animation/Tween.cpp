#include "engine/animation/Tween.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// Frame times summed in floating point fall a hair short of the duration (ten steps of 0.1 s make
// 0.9999999999999999 s); a tween this close to its end finishes on that step instead of one frame late.
constexpr double END_TOLERANCE_SECONDS = 1e-9;

double nonNegative(double seconds) {
    return seconds > 0.0 ? seconds : 0.0;
}

} // namespace

Tween::Tween(std::weak_ptr<const void> target, double durationSeconds, Transitions::Ease ease)
    : target_(std::move(target)), targetAddress_(target_.lock().get()),
      duration_(nonNegative(durationSeconds)), ease_(ease != nullptr ? ease : Transitions::linear) {}

Tween& Tween::animate(std::function<double()> get, std::function<void(double)> set, double end) {
    Property& property = properties_.emplace_back(Property{std::move(get), std::move(set), 0.0, end});
    if (started_ && property.get) {
        property.start = property.get();
    }
    return *this;
}

Tween& Tween::setOnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::setDelay(double seconds) {
    delay_ = nonNegative(seconds);
    return *this;
}

void Tween::advanceTime(double seconds) {
    if (complete_ || !(seconds > 0.0) || targetExpired()) {
        return;
    }
    currentTime_ += seconds;
    if (currentTime_ <= delay_) {
        return;
    }
    if (!started_) {
        start();
    }
    const double elapsed = currentTime_ - delay_;
    if (elapsed + END_TOLERANCE_SECONDS >= duration_) {
        finish();
    } else {
        apply(std::clamp(elapsed / duration_, 0.0, 1.0));
    }
}

bool Tween::isComplete() const {
    return complete_ || targetExpired();
}

bool Tween::targetExpired() const {
    return target_.expired();
}

double Tween::progress() const {
    if (complete_) {
        return 1.0;
    }
    const double elapsed = currentTime_ - delay_;
    if (elapsed <= 0.0) {
        return 0.0;
    }
    if (duration_ <= 0.0) {
        return 1.0;
    }
    return std::clamp(elapsed / duration_, 0.0, 1.0);
}

void Tween::start() {
    started_ = true;
    for (Property& property : properties_) {
        if (property.get) {
            property.start = property.get();
        }
    }
}

void Tween::apply(double t) {
    const double eased = ease_(t);
    for (const Property& property : properties_) {
        // A setter may destroy the target; the properties after it are left alone then.
        if (targetExpired()) {
            return;
        }
        if (property.set) {
            property.set(property.start + (property.end - property.start) * eased);
        }
    }
}

void Tween::finish() {
    for (const Property& property : properties_) {
        if (targetExpired()) {
            return;
        }
        if (property.set) {
            property.set(property.end);
        }
    }
    complete_ = true;
    // Taken out first: the callback may set a new onComplete on this tween, or let it be destroyed.
    std::function<void()> callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (callback && !targetExpired()) {
        callback();
    }
}

} // namespace engine
