#include "engine/platform/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float dbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}
} // namespace

MixLimiter::MixLimiter(int rate, int channels, float inputGain)
    : channels_(std::max(1, channels)), inputGain_(inputGain), knee_(dbToGain(KNEE_DBFS)),
      ceiling_(dbToGain(CEILING_DBFS)),
      release_(static_cast<float>(std::exp(-1.0 / (RELEASE_SECONDS * std::max(1, rate))))) {}

// The level a limited peak of `level` comes out at: unchanged up to the knee, then bending towards the
// ceiling. Rising, and never above the ceiling (in floats the far end of the curve is the ceiling itself).
float MixLimiter::curve(float level) const {
    if (level <= knee_) {
        return level;
    }
    const float room = ceiling_ - knee_;
    return knee_ + room * std::tanh((level - knee_) / room);
}

void MixLimiter::process(float* samples, std::size_t frames) {
    const auto width = static_cast<std::size_t>(channels_);
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * width;
        float peak = 0.0f;
        for (std::size_t c = 0; c < width; ++c) {
            float x = frame[c] * inputGain_;
            if (!std::isfinite(x)) {
                x = 0.0f;
            }
            frame[c] = x;
            peak = std::max(peak, std::abs(x));
        }
        // The envelope is never below this frame's peak, so the frame leaves at or below curve(envelope).
        envelope_ = std::max(peak, envelope_ * release_);
        if (envelope_ > knee_) {
            const float gain = curve(envelope_) / envelope_;
            // The clamp only catches the last bit of float rounding at the far end of the curve.
            for (std::size_t c = 0; c < width; ++c) {
                frame[c] = std::clamp(frame[c] * gain, -ceiling_, ceiling_);
            }
        }
    }
}

} // namespace engine
