#include "engine/platform/MixLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using engine::MixLimiter;

namespace {

constexpr int RATE = 44100;

// `seconds` of stereo frames, both channels the sum of `voices` sines of the given amplitude each, all
// starting together (the worst case: identical clips started in one frame).
std::vector<float> voices(int count, float amplitude, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * RATE) * 2);
    for (std::size_t f = 0; f < out.size() / 2; ++f) {
        const double x = count * amplitude * std::sin(2.0 * std::numbers::pi * 660.0 * f / RATE);
        out[2 * f] = static_cast<float>(x);
        out[2 * f + 1] = static_cast<float>(x);
    }
    return out;
}

float peakOf(const std::vector<float>& s, std::size_t from = 0) {
    float peak = 0.0f;
    for (std::size_t i = from; i < s.size(); ++i) {
        peak = std::max(peak, std::abs(s[i]));
    }
    return peak;
}

TEST(MixLimiterTest, QuietMixesPassWithTheGainAndLoudOnesStayBelowTheCeiling) {
    struct Case {
        int count;
        float amplitude;
    };
    // One clip at its peak level, two, four and forty overlapping ones.
    for (const Case c : {Case{1, 0.35f}, Case{2, 0.35f}, Case{4, 0.7f}, Case{40, 0.7f}}) {
        MixLimiter limiter(RATE, 2, 1.0f);
        std::vector<float> s = voices(c.count, c.amplitude, 0.2);
        const float in = peakOf(s);
        limiter.process(s.data(), s.size() / 2);
        const float out = peakOf(s);
        EXPECT_LE(out, limiter.ceiling()) << c.count << " voices";
        if (in <= limiter.knee()) {
            EXPECT_FLOAT_EQ(out, in) << c.count << " voices";
        } else {
            // Limited, not squashed: a louder mix still comes out louder than the knee.
            EXPECT_GT(out, limiter.knee()) << c.count << " voices";
        }
    }
}

TEST(MixLimiterTest, TheInputGainComesFirstAndTheLevelComesBackAfterABurst) {
    const float gain = 0.5f;
    MixLimiter limiter(RATE, 2, gain);
    std::vector<float> burst = voices(8, 0.7f, 0.1);
    limiter.process(burst.data(), burst.size() / 2);
    EXPECT_LE(peakOf(burst), limiter.ceiling());

    // Half a second later a quiet sound is back at its plain level.
    std::vector<float> later = voices(1, 0.2f, 0.6);
    const float in = peakOf(later, later.size() - 2 * RATE / 10);
    limiter.process(later.data(), later.size() / 2);
    EXPECT_NEAR(peakOf(later, later.size() - 2 * RATE / 10), in * gain, in * gain * 0.01f);
}

TEST(MixLimiterTest, ChannelsShareOneGainAndBrokenSamplesLeaveAsSilence) {
    MixLimiter limiter(RATE, 2, 1.0f);
    std::vector<float> frames = {
        3.0f, 0.3f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        0.1f, -0.1f};
    limiter.process(frames.data(), 3);
    EXPECT_LE(frames[0], limiter.ceiling());
    EXPECT_NEAR(frames[1] / frames[0], 0.1f, 1e-6f); // the quiet channel is turned down as much
    EXPECT_EQ(frames[2], 0.0f);
    EXPECT_EQ(frames[3], 0.0f);
    EXPECT_TRUE(std::isfinite(frames[4]));
    EXPECT_LT(std::abs(frames[4]), 0.1f); // still held down by the loud first frame
    EXPECT_FLOAT_EQ(frames[4], -frames[5]);
}

} // namespace
