#pragma once

#include <cstddef>

namespace engine {

// The last stage of the sound mix: a master gain, then a soft limiter, so that many sounds started together
// (a monster's death with its rain of coins and grapes) get louder up to a point and never clip. Levels up
// to the knee pass unchanged; above it the level bends along a tanh towards the ceiling and never passes
// it. The limiter follows the loudest channel of each frame (all channels share one gain, so the stereo
// picture stays put) with an instant attack and a smooth release.
class MixLimiter {
public:
    // The loudness of the whole mix, on top of each clip's own.
    static constexpr float MASTER_GAIN_DB = -3.0f;
    static constexpr float KNEE_DBFS = -6.0f;
    static constexpr float CEILING_DBFS = -1.0f;
    static constexpr double RELEASE_SECONDS = 0.08;

    // `inputGain` multiplies every sample first: the master gain, times whatever the mixer took away before
    // this stage to keep its own sums below full scale.
    MixLimiter(int rate, int channels, float inputGain);

    // Applies the gain and the limiter to `frames` interleaved frames in place. A sample that is not a
    // finite number leaves as silence.
    void process(float* samples, std::size_t frames);

    float ceiling() const { return ceiling_; }
    float knee() const { return knee_; }

private:
    float curve(float level) const;

    int channels_;
    float inputGain_;
    float knee_;
    float ceiling_;
    float release_;
    float envelope_ = 0.0f;
};

} // namespace engine
