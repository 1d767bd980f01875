#include "engine/platform/MixStartRule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using engine::MixStartRule;

namespace {

constexpr int RATE = 44100;

TEST(MixStartRuleTest, TheSameClipWithin60MsOfItsLastStartIsLeftOut) {
    struct Request {
        std::size_t clip;
        double seconds;
        bool plays;
    };
    struct Case {
        const char* what;
        std::vector<Request> requests;
    };
    const std::vector<Case> cases = {
        {"two in one frame", {{0, 10.0, true}, {0, 10.0, false}}},
        {"just inside the window", {{0, 10.0, true}, {0, 10.059, false}}},
        {"at the window's end", {{0, 10.0, true}, {0, 10.06, true}}},
        // Counted from the last start that played, so a stream every 40 ms plays every other one.
        {"a stream every 40 ms",
         {{0, 1.0, true}, {0, 1.04, false}, {0, 1.08, true}, {0, 1.12, false}, {0, 1.16, true}}},
        {"other clips at once", {{0, 5.0, true}, {1, 5.0, true}, {7, 5.0, true}, {1, 5.01, false}}},
    };
    for (const Case& c : cases) {
        MixStartRule rule(1);
        for (const Request& r : c.requests) {
            EXPECT_EQ(rule.start(r.clip, r.seconds).has_value(), r.plays)
                << c.what << ", clip " << r.clip << " at " << r.seconds;
        }
    }
}

TEST(MixStartRuleTest, EveryStartVariesWithin5PercentFromItsOwnSeed) {
    const auto starts = [](std::uint64_t seed) {
        MixStartRule rule(seed);
        std::vector<MixStartRule::Start> out;
        for (int i = 0; i < 2000; ++i) {
            out.push_back(*rule.start(0, i * 0.1));
        }
        return out;
    };
    const std::vector<MixStartRule::Start> a = starts(42);
    double lowest = 2.0;
    double highest = 0.0;
    double sum = 0.0;
    int pitchEqualsGain = 0;
    for (const MixStartRule::Start& s : a) {
        for (double v : {s.pitch, s.gain}) {
            EXPECT_GE(v, 1.0 - MixStartRule::VARIATION);
            EXPECT_LE(v, 1.0 + MixStartRule::VARIATION);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            sum += v;
        }
        pitchEqualsGain += s.pitch == s.gain ? 1 : 0;
    }
    // Spread over the whole range, centred on the clip's own pitch and level, pitch and gain apart.
    EXPECT_LT(lowest, 0.952);
    EXPECT_GT(highest, 1.048);
    EXPECT_NEAR(sum / (2.0 * a.size()), 1.0, 0.003);
    EXPECT_EQ(pitchEqualsGain, 0);

    // The same seed, the same starts; another seed, others.
    const std::vector<MixStartRule::Start> again = starts(42);
    const std::vector<MixStartRule::Start> other = starts(43);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), again.begin(), [](const auto& x, const auto& y) {
        return x.pitch == y.pitch && x.gain == y.gain;
    }));
    EXPECT_NE(a.front().pitch, other.front().pitch);
}

// Stereo frames: a sine of `hz` on the left and of half that on the right, at amplitude 0.5.
std::vector<float> twoSines(double hz, std::size_t frames) {
    std::vector<float> s(frames * 2);
    for (std::size_t f = 0; f < frames; ++f) {
        s[2 * f] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * hz * f / RATE));
        s[2 * f + 1] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * hz / 2.0 * f / RATE));
    }
    return s;
}

// Frequency (by rising zero crossings) and amplitude (from the RMS) of one channel, away from the ends.
struct Tone {
    double hz;
    double amplitude;
};
Tone toneOf(const std::vector<float>& s, int channel) {
    const std::size_t frames = s.size() / 2;
    const std::size_t from = frames / 10;
    const std::size_t to = frames - frames / 10;
    std::vector<double> crossings;
    double power = 0.0;
    for (std::size_t f = from; f + 1 < to; ++f) {
        const float a = s[2 * f + channel];
        const float b = s[2 * (f + 1) + channel];
        power += static_cast<double>(a) * a;
        if (a < 0.0f && b >= 0.0f) {
            crossings.push_back(static_cast<double>(f) + a / (a - b));
        }
    }
    const double periods = static_cast<double>(crossings.size() - 1);
    return {periods * RATE / (crossings.back() - crossings.front()),
            std::sqrt(2.0 * power / static_cast<double>(to - 1 - from))};
}

TEST(MixStartRuleTest, ACopyPlaysAtItsPitchAndGainAndKeepsItsHighs) {
    struct Case {
        double hz;
        double pitch;
        float gain;
    };
    const std::size_t frames = RATE / 2;
    for (const Case c : {Case{1000.0, 0.95, 1.05f}, Case{1000.0, 1.05, 0.95f}, Case{10000.0, 0.951, 1.0f},
                         Case{10000.0, 1.049, 1.0f}}) {
        const std::vector<float> clip = twoSines(c.hz, frames);
        const std::vector<float> copy = engine::resampledCopy(clip.data(), frames, 2, c.pitch, c.gain);
        ASSERT_EQ(copy.size() / 2, static_cast<std::size_t>(std::floor((frames - 1) / c.pitch)) + 1);
        for (int channel : {0, 1}) {
            const double hz = channel == 0 ? c.hz : c.hz / 2.0;
            const Tone tone = toneOf(copy, channel);
            EXPECT_NEAR(tone.hz, hz * c.pitch, hz * 1e-4) << c.hz << " Hz at " << c.pitch;
            const double lossDb = 20.0 * std::log10(tone.amplitude / (0.5 * c.gain));
            // At 10 kHz (near a quarter of the rate) the curve between samples takes off under half a dB.
            EXPECT_NEAR(lossDb, 0.0, hz > 8000.0 ? 0.5 : 0.05) << hz << " Hz at " << c.pitch;
        }
    }

    // At its own pitch and gain the copy is the clip, sample for sample.
    const std::vector<float> clip = twoSines(440.0, 1000);
    EXPECT_EQ(engine::resampledCopy(clip.data(), 1000, 2, 1.0, 1.0f), clip);
    EXPECT_TRUE(engine::resampledCopy(clip.data(), 0, 2, 1.0, 1.0f).empty());
}

} // namespace
