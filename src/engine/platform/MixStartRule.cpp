#include "engine/platform/MixStartRule.h"

#include <cmath>

namespace engine {

MixStartRule::MixStartRule(std::uint64_t seed) : state_(seed == 0 ? 0x9E3779B97F4A7C15ULL : seed) {}

double MixStartRule::nextSpread() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    const std::uint64_t v = state_ * 0x2545F4914F6CDD1DULL;
    return static_cast<double>(v >> 11) / static_cast<double>(1ULL << 52) - 1.0;
}

std::optional<MixStartRule::Start> MixStartRule::start(std::size_t clip, double nowSeconds) {
    if (clip >= lastStart_.size()) {
        lastStart_.resize(clip + 1);
    }
    std::optional<double>& last = lastStart_[clip];
    if (last && nowSeconds - *last < REPEAT_SECONDS) {
        return std::nullopt;
    }
    last = nowSeconds;
    const double pitch = 1.0 + VARIATION * nextSpread();
    const double gain = 1.0 + VARIATION * nextSpread();
    return Start{pitch, gain};
}

std::vector<float> resampledCopy(const float* samples, std::size_t frames, int channels, double pitch,
                                 float gain) {
    if (frames == 0 || channels <= 0 || !(pitch > 0.0)) {
        return {};
    }
    const auto width = static_cast<std::size_t>(channels);
    const auto out = static_cast<std::size_t>(std::floor(static_cast<double>(frames - 1) / pitch)) + 1;
    std::vector<float> copy(out * width);
    // Outside the clip is silence.
    const auto at = [&](std::ptrdiff_t frame, std::size_t channel) {
        return frame < 0 || frame >= static_cast<std::ptrdiff_t>(frames)
                   ? 0.0f
                   : samples[static_cast<std::size_t>(frame) * width + channel];
    };
    for (std::size_t i = 0; i < out; ++i) {
        const double position = static_cast<double>(i) * pitch;
        const double whole = std::floor(position);
        const auto k = static_cast<std::ptrdiff_t>(whole);
        const auto t = static_cast<float>(position - whole);
        for (std::size_t c = 0; c < width; ++c) {
            const float p0 = at(k - 1, c);
            const float p1 = at(k, c);
            const float p2 = at(k + 1, c);
            const float p3 = at(k + 2, c);
            const float y =
                p1 + 0.5f * t *
                         (p2 - p0 +
                          t * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 + t * (3.0f * (p1 - p2) + p3 - p0)));
            copy[i * width + c] = gain * y;
        }
    }
    return copy;
}

} // namespace engine
