#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// How the mix starts a clip. The same clip started again less than REPEAT_SECONDS after its last start is
// not layered on top of itself: a second copy so close to the first adds no new sound, only a louder,
// hollow (comb-filtered) one. Every start that is let through plays a little higher or lower and a little
// louder or softer (up to VARIATION either way, evenly spread), so that a rain of coins sounds like rain
// and not like one sample fired again and again. The choices come from the rule's own generator, seeded by
// the player: never from the game's random source, whose rolls (and the headless runs that repeat them)
// must not depend on what is heard.
class MixStartRule {
public:
    static constexpr double REPEAT_SECONDS = 0.060;
    static constexpr double VARIATION = 0.05;

    // How one start plays: its playback speed (1.05 is 5 % higher and 5 % shorter) and its gain.
    struct Start {
        double pitch = 1.0;
        double gain = 1.0;
    };

    explicit MixStartRule(std::uint64_t seed);

    // A start of clip `clip` at `nowSeconds` (any clock that does not go back): none when the same clip
    // started less than REPEAT_SECONDS before; otherwise how it plays, and it counts as the clip's last
    // start.
    std::optional<Start> start(std::size_t clip, double nowSeconds);

private:
    // A value in [-1, 1) (xorshift64*).
    double nextSpread();

    std::uint64_t state_;
    std::vector<std::optional<double>> lastStart_;
};

// A copy of `frames` interleaved frames of `channels` channels, played `pitch` times as fast (so about
// frames / pitch frames long) and multiplied by `gain`. Read between the samples along a cubic (Catmull-Rom)
// curve, which keeps the highs of a clip: its sparkle at 10 kHz comes out 0.4 dB softer, where a straight
// line between the samples would take 1.5 dB.
std::vector<float> resampledCopy(const float* samples, std::size_t frames, int channels, double pitch,
                                 float gain);

} // namespace engine
