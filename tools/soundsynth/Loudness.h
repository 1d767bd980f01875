#pragma once

// Loudness as ITU-R BS.1770 measures it (the figure in LUFS that streaming services and broadcasters
// level by): the signal through the K-weighting, its power in 400 ms blocks, the blocks below -70 LUFS and
// then those more than 10 LU below the rest left out. The synthesizer levels the clips by it and
// soundmeasure reports it.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace loudness {

// One second-order section of the K-weighting, in direct form II transposed.
struct Section {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0;
    double z2 = 0.0;
    double process(double x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The K-weighting at any sample rate: a high shelf of about +4 dB above 1.7 kHz (the head's effect), then
// a high-pass at about 38 Hz. At 48 kHz these are the coefficients the recommendation tabulates.
inline std::vector<Section> kWeighting(int rate) {
    const double pi = std::numbers::pi;
    std::vector<Section> k;
    {
        const double f0 = 1681.974450955533;
        const double gainDb = 3.999843853973347;
        const double q = 0.7071752369554196;
        const double t = std::tan(pi * f0 / rate);
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + t / q + t * t;
        k.push_back({(vh + vb * t / q + t * t) / a0, 2.0 * (t * t - vh) / a0, (vh - vb * t / q + t * t) / a0,
                     2.0 * (t * t - 1.0) / a0, (1.0 - t / q + t * t) / a0});
    }
    {
        const double f0 = 38.13547087602444;
        const double q = 0.5003270373238773;
        const double t = std::tan(pi * f0 / rate);
        const double a0 = 1.0 + t / q + t * t;
        k.push_back({1.0, -2.0, 1.0, 2.0 * (t * t - 1.0) / a0, (1.0 - t / q + t * t) / a0});
    }
    return k;
}

inline double loudnessOf(double meanSquare) {
    return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare) : -200.0;
}

// The K-weighted power of a signal, summed over its channels (each weighing 1, as left and right do), as a
// running sum so that the power of any stretch is one subtraction.
class WeightedPower {
public:
    WeightedPower(const std::vector<std::vector<double>>& channels, int rate) : rate_(rate) {
        const std::size_t frames = channels.empty() ? 0 : channels.front().size();
        sum_.assign(frames + 1, 0.0);
        std::vector<double> power(frames, 0.0);
        for (const std::vector<double>& channel : channels) {
            std::vector<Section> k = kWeighting(rate);
            for (std::size_t i = 0; i < frames; ++i) {
                double z = channel[i];
                for (Section& section : k) {
                    z = section.process(z);
                }
                power[i] += z * z;
            }
        }
        for (std::size_t i = 0; i < frames; ++i) {
            sum_[i + 1] = sum_[i] + power[i];
        }
    }
    std::size_t frames() const { return sum_.size() - 1; }
    int rate() const { return rate_; }
    // Mean power of frames [first, last).
    double mean(std::size_t first, std::size_t last) const {
        return last > first ? (sum_[last] - sum_[first]) / static_cast<double>(last - first) : 0.0;
    }
    // The mean powers of the windows of `seconds` in [first, last), one every 100 ms.
    std::vector<double> windows(std::size_t first, std::size_t last, double seconds) const {
        const auto width = static_cast<std::size_t>(seconds * rate_);
        const auto step = static_cast<std::size_t>(rate_ / 10);
        std::vector<double> out;
        for (std::size_t at = first; at + width <= last; at += step) {
            out.push_back(mean(at, at + width));
        }
        return out;
    }

private:
    int rate_;
    std::vector<double> sum_;
};

// Integrated loudness of frames [first, last) in LUFS: the 400 ms blocks (75 % overlap) above -70 LUFS, then
// those no more than 10 LU below their mean, averaged. -200 when nothing passes the gates.
inline double integratedLoudness(const WeightedPower& power, std::size_t first, std::size_t last) {
    const std::vector<double> blocks = power.windows(first, last, 0.4);
    const auto gatedMean = [&](double gate) {
        double sum = 0.0;
        std::size_t count = 0;
        for (double block : blocks) {
            if (loudnessOf(block) > gate) {
                sum += block;
                ++count;
            }
        }
        return count > 0 ? sum / static_cast<double>(count) : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) {
        return -200.0;
    }
    return loudnessOf(gatedMean(loudnessOf(absolute) - 10.0));
}

// The loudest window of `seconds` (one every 100 ms) in [first, last), in LUFS.
inline double loudestWindow(const WeightedPower& power, std::size_t first, std::size_t last, double seconds) {
    double loudest = 0.0;
    for (double w : power.windows(first, last, seconds)) {
        loudest = std::max(loudest, w);
    }
    return loudnessOf(loudest);
}

// The loudness of a one-channel clip looped end to end for at least 10 s (whole repetitions): a clip
// shorter than a 400 ms block has no loudness of its own, and looped every clip is measured alike.
inline double loopedLoudness(const std::vector<double>& clip, int rate) {
    if (clip.empty()) {
        return -200.0;
    }
    const std::size_t minimum = static_cast<std::size_t>(rate) * 10;
    const std::size_t repeats = (minimum + clip.size() - 1) / clip.size();
    std::vector<double> looped;
    looped.reserve(repeats * clip.size());
    for (std::size_t r = 0; r < repeats; ++r) {
        looped.insert(looped.end(), clip.begin(), clip.end());
    }
    const WeightedPower power({looped}, rate);
    return integratedLoudness(power, 0, power.frames());
}

} // namespace loudness
