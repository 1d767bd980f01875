// Writes the game's twelve sound clips as 16-bit mono 44.1 kHz WAV files, from nothing but arithmetic:
// additive tones, swept noise through biquad filters and envelopes. The noise is seeded, so every run
// writes the same bytes.
//
//   soundsynth OUT_DIR
//
// writes OUT_DIR/CoinCollected.wav ... OUT_DIR/jumpsounds/Jump_SFX_5.wav (the game's file names with .wav)
// and prints one line per clip: its length, sample peak and loudness. Every clip rings out to near silence
// by itself and then meets silence through a short raised-cosine fade, carries nothing below 80 Hz, and is
// scaled to the same loudness (integrated, of the clip looped, see Loudness.h) with its peak at or below
// -3 dBFS.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "Loudness.h"

namespace fs = std::filesystem;

namespace {

constexpr int RATE = 44100;
constexpr double PI = std::numbers::pi;
// Partials above this are left out so that no tone folds back below the Nyquist frequency.
constexpr double HIGHEST_PARTIAL_HZ = 17000.0;
constexpr double PEAK_LIMIT_DBFS = -3.0;
// Peaks above this are bent softly towards the peak limit (see `limitPeaks`).
constexpr double KNEE_DBFS = -7.0;
constexpr double LIMIT_LOOKAHEAD_SECONDS = 0.0015;
constexpr double LIMIT_RELEASE_SECONDS = 0.04;
// Loudness of every clip, looped, in LUFS: one level for all twelve, so that none stands out in the mix.
constexpr double TARGET_LUFS = -18.0;
// Below this the clips are cut away (two second-order high-passes in series): no speaker a game is played
// on gives it, and it would only eat the mix's headroom. The body of a thud or a fanfare, 100-200 Hz,
// passes (headphones and laptops play it; small speakers hear it through its overtones).
constexpr double LOW_CUT_HZ = 70.0;
constexpr double START_FADE_SECONDS = 0.002;
constexpr double END_FADE_SECONDS = 0.012;

using Samples = std::vector<double>;

std::size_t sampleCount(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * RATE));
}

double secondsAt(std::size_t index) {
    return static_cast<double>(index) / RATE;
}

double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

double gainToDb(double gain) {
    return gain > 0.0 ? 20.0 * std::log10(gain) : -200.0;
}

// Deterministic white noise in [-1, 1) (xorshift64*).
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed == 0 ? 0x9E3779B97F4A7C15ULL : seed) {}
    double next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        const std::uint64_t v = state_ * 0x2545F4914F6CDD1DULL;
        return static_cast<double>(v >> 11) / static_cast<double>(1ULL << 52) - 1.0;
    }
    // A value in [lo, hi).
    double between(double lo, double hi) { return lo + (hi - lo) * (next() + 1.0) * 0.5; }

private:
    std::uint64_t state_;
};

// A second-order filter (the audio cookbook forms). Coefficients may change every sample for sweeps; the
// state is kept.
class Biquad {
public:
    void lowpass(double hz, double q) {
        const Terms t = terms(hz, q);
        set((1.0 - t.cosW) / 2.0, 1.0 - t.cosW, (1.0 - t.cosW) / 2.0, 1.0 + t.alpha, -2.0 * t.cosW,
            1.0 - t.alpha);
    }
    void highpass(double hz, double q) {
        const Terms t = terms(hz, q);
        set((1.0 + t.cosW) / 2.0, -(1.0 + t.cosW), (1.0 + t.cosW) / 2.0, 1.0 + t.alpha, -2.0 * t.cosW,
            1.0 - t.alpha);
    }
    // Unity gain at the centre.
    void bandpass(double hz, double q) {
        const Terms t = terms(hz, q);
        set(t.alpha, 0.0, -t.alpha, 1.0 + t.alpha, -2.0 * t.cosW, 1.0 - t.alpha);
    }
    void highShelf(double hz, double gainDb, double q) {
        const Terms t = terms(hz, q);
        const double a = std::pow(10.0, gainDb / 40.0);
        const double root = 2.0 * std::sqrt(a) * t.alpha;
        set(a * ((a + 1.0) + (a - 1.0) * t.cosW + root), -2.0 * a * ((a - 1.0) + (a + 1.0) * t.cosW),
            a * ((a + 1.0) + (a - 1.0) * t.cosW - root), (a + 1.0) - (a - 1.0) * t.cosW + root,
            2.0 * ((a - 1.0) - (a + 1.0) * t.cosW), (a + 1.0) - (a - 1.0) * t.cosW - root);
    }
    void takeCoefficients(const Biquad& other) {
        b0_ = other.b0_;
        b1_ = other.b1_;
        b2_ = other.b2_;
        a1_ = other.a1_;
        a2_ = other.a2_;
    }
    double process(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    struct Terms {
        double cosW;
        double alpha;
    };
    static Terms terms(double hz, double q) {
        const double w = 2.0 * PI * std::clamp(hz, 10.0, RATE * 0.45) / RATE;
        return {std::cos(w), std::sin(w) / (2.0 * q)};
    }
    void set(double b0, double b1, double b2, double a0, double a1, double a2) {
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = a1 / a0;
        a2_ = a2 / a0;
    }
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
};

// Rises from 0 to 1 over `attack` seconds along half a cosine (no corner, so no click).
double smoothAttack(double t, double attack) {
    if (t <= 0.0) {
        return 0.0;
    }
    if (t >= attack) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(PI * t / attack);
}

// A struck or plucked shape: a smooth attack, then an exponential decay with time constant `tau`.
double strike(double t, double attack, double tau) {
    return smoothAttack(t, attack) * std::exp(-std::max(0.0, t - attack) / tau);
}

// 1 until `release` seconds before `length`, then down to 0 along half a cosine.
double smoothRelease(double t, double length, double release) {
    const double left = length - t;
    if (left <= 0.0) {
        return 0.0;
    }
    if (left >= release) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(PI * left / release);
}

// One partial of a tone: its frequency as a multiple of the tone's, its level, and how much faster than the
// tone it dies away (extra decay per second).
struct Partial {
    double ratio;
    double gain;
    double extraDecay = 0.0;
};

using Curve = std::function<double(double)>;

// Adds a tone of `length` seconds from `start`: the partials follow the frequency curve `hz(t)`, the whole
// tone follows the envelope `level(t)` (t in seconds from the tone's start). Partials too high for the
// sample rate are left out, sample by sample, with a soft edge.
void addTone(Samples& out, double start, double length, const Curve& hz, const Curve& level,
             const std::vector<Partial>& partials) {
    // The partials start at spread phases (steps of the golden angle) rather than all at 0, so that they
    // do not all peak together at the onset.
    std::vector<double> phases(partials.size(), 0.0);
    for (std::size_t p = 1; p < phases.size(); ++p) {
        phases[p] = std::fmod(2.39996323 * static_cast<double>(p), 2.0 * PI);
    }
    const std::size_t first = sampleCount(start);
    const std::size_t count = sampleCount(length);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double base = hz(t);
        const double envelope = level(t) * smoothRelease(t, length, 0.004);
        double sum = 0.0;
        for (std::size_t p = 0; p < partials.size(); ++p) {
            const double f = base * partials[p].ratio;
            const double edge = std::clamp((HIGHEST_PARTIAL_HZ - f) / 2000.0, 0.0, 1.0);
            sum += partials[p].gain * edge * std::exp(-partials[p].extraDecay * t) * std::sin(phases[p]);
            phases[p] += 2.0 * PI * f / RATE;
            if (phases[p] > 2.0 * PI) {
                phases[p] -= 2.0 * PI;
            }
        }
        out[first + i] += envelope * sum;
    }
}

// Adds filtered noise: `shape` is called once per sample with the filter (to set its coefficients for
// time t) and returns the envelope level. With several stages the same filter is applied in series.
void addNoise(Samples& out, double start, double length, Noise& noise,
              const std::function<double(Biquad&, double)>& shape, int stages = 1) {
    std::vector<Biquad> filters(static_cast<std::size_t>(stages));
    const std::size_t first = sampleCount(start);
    const std::size_t count = sampleCount(length);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = secondsAt(i);
        const double level = shape(filters.front(), t);
        for (std::size_t k = 1; k < filters.size(); ++k) {
            filters[k].takeCoefficients(filters.front());
        }
        double x = noise.next();
        for (Biquad& f : filters) {
            x = f.process(x);
        }
        out[first + i] += level * smoothRelease(t, length, 0.003) * x;
    }
}

// An exponential glide from `from` to `to` Hz over `seconds`, then steady.
Curve glide(double from, double to, double seconds) {
    return [=](double t) { return from * std::pow(to / from, std::clamp(t / seconds, 0.0, 1.0)); };
}

Curve steady(double hz) {
    return [=](double) { return hz; };
}

// Timbres.
const std::vector<Partial> SINE = {{1.0, 1.0}};
const std::vector<Partial> BELL = {{1.0, 1.0}, {2.0, 0.32, 8.0}, {3.0, 0.12, 14.0}, {4.17, 0.07, 30.0}};
const std::vector<Partial> TRIANGLE = {{1.0, 1.0}, {3.0, 1.0 / 9.0}, {5.0, 1.0 / 25.0}, {7.0, 1.0 / 49.0}};
const std::vector<Partial> DROP = {{1.0, 1.0}, {2.0, 0.12, 20.0}};

// A soft brass: every harmonic, falling off both as 1/k and exponentially.
std::vector<Partial> brass() {
    std::vector<Partial> p;
    for (int k = 1; k <= 12; ++k) {
        p.push_back({static_cast<double>(k), std::exp(-(k - 1) / 2.2) / k, 2.0 * (k - 1)});
    }
    return p;
}

// A pulse-like wave: odd harmonics strong, even ones weaker.
std::vector<Partial> pulse() {
    std::vector<Partial> p;
    for (int k = 1; k <= 9; ++k) {
        const double g = (k % 2 == 1 ? 1.0 : 0.35) / k;
        p.push_back({static_cast<double>(k), g * std::exp(-(k - 1) / 4.0)});
    }
    return p;
}

// A drop of water: the pitch rises quickly from `from` towards `to` while the sound dies away.
void addDrop(Samples& out, double start, double from, double to, double rise, double tau, double gain,
             double length) {
    addTone(
        out, start, length, [=](double t) { return from + (to - from) * (1.0 - std::exp(-t / rise)); },
        [=](double t) { return gain * strike(t, 0.003, tau); }, DROP);
}

// Scatters `count` glints of ice or glitter: short high pings at random moments in [from, to) and random
// pitches in [lowHz, highHz), each dying away with time constant `tau`. They carry the sparkle of a clip,
// the few per cent of its energy above 8 kHz.
void addGlints(Samples& out, Noise& noise, int count, double from, double to, double lowHz, double highHz,
               double gain, double tau) {
    for (int i = 0; i < count; ++i) {
        const double at = noise.between(from, to);
        const double hz = noise.between(lowHz, highHz);
        const double level = gain * noise.between(0.6, 1.0);
        addTone(
            out, at, 6.0 * tau, steady(hz), [=](double t) { return level * strike(t, 0.001, tau); }, SINE);
    }
}

// --- The clips ---------------------------------------------------------------------------------------
//
// Every clip rings out by itself: each tone and noise lasts until its own envelope is about 40 dB down, so
// the short fade at the very end of a clip only takes away what is already near silence. Only the thuds of
// the dig and the hammer and the fanfare's low C sound below 200 Hz; `finish` takes away what is left
// below 80 Hz.

// A bright two-note chime, B5 then E6, each note struck with a glassy tick and high partials that die
// fast: the glint of the coin.
Samples coin() {
    Samples s(sampleCount(0.34));
    Noise noise(0xC014);
    const std::vector<Partial> coinBell = {{1.0, 1.0},         {2.0, 0.32, 8.0},  {3.0, 0.12, 14.0},
                                           {4.17, 0.07, 30.0}, {8.63, 0.2, 30.0}, {10.24, 0.16, 40.0}};
    addTone(
        s, 0.0, 0.30, steady(987.77),
        [](double t) {
            return 0.65 * strike(t, 0.002, 0.06) * (t < 0.075 ? 1.0 : std::exp(-(t - 0.075) / 0.02));
        },
        coinBell);
    addTone(
        s, 0.075, 0.265, steady(1318.51), [](double t) { return strike(t, 0.002, 0.044); }, coinBell);
    for (double at : {0.0, 0.075}) {
        addNoise(s, at, 0.03, noise, [](Biquad& f, double t) {
            f.bandpass(10000.0, 2.0);
            return 0.35 * strike(t, 0.0006, 0.004);
        });
    }
    return s;
}

// Two soft juicy drops over a squashy body.
Samples grapes() {
    Samples s(sampleCount(0.37));
    Noise noise(0x6A7E5);
    addDrop(s, 0.0, 330.0, 760.0, 0.02, 0.05, 1.0, 0.29);
    addDrop(s, 0.07, 420.0, 980.0, 0.022, 0.055, 0.8, 0.3);
    addTone(s, 0.0, 0.2, glide(330.0, 240.0, 0.1), [](double t) { return 0.5 * strike(t, 0.004, 0.04); },
            {{1.0, 1.0}, {2.0, 0.3, 10.0}});
    addNoise(s, 0.0, 0.1, noise, [](Biquad& f, double t) {
        f.bandpass(1400.0, 0.8);
        return 0.5 * strike(t, 0.004, 0.015);
    });
    return s;
}

// Bubbles rising up a major chord, ending in a little sparkle.
Samples buyPotion() {
    Samples s(sampleCount(0.85));
    const std::array<double, 6> notes = {523.25, 659.26, 783.99, 1046.50, 1318.51, 1567.98};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        const double start = 0.065 * static_cast<double>(i);
        addDrop(s, start, notes[i] * 0.72, notes[i], 0.012, last ? 0.11 : 0.045,
                0.9 - 0.06 * static_cast<double>(i), last ? 0.85 - start : 0.22);
    }
    addTone(
        s, 0.33, 0.45, steady(2093.0), [](double t) { return 0.12 * strike(t, 0.004, 0.09); }, SINE);
    addTone(
        s, 0.36, 0.36, steady(3135.96), [](double t) { return 0.08 * strike(t, 0.004, 0.07); }, SINE);
    return s;
}

// Ice cracking, then a cold shimmer of high partials with glints of ice above it and a falling breath of
// frost. The crack is kept below the shimmer's level, so that its peak does not set the clip's level.
Samples freeze() {
    Samples s(sampleCount(1.0));
    Noise noise(0xF2EE2E);
    addNoise(
        s, 0.0, 0.08, noise,
        [](Biquad& f, double t) {
            f.bandpass(3200.0, 0.9);
            return 0.55 * strike(t, 0.001, 0.014);
        },
        2);
    for (int i = 0; i < 9; ++i) {
        const double at = noise.between(0.01, 0.16);
        const double gain = noise.between(0.25, 0.55) * std::exp(-at / 0.08);
        const double hz = noise.between(3000.0, 5500.0);
        addNoise(s, at, 0.02, noise, [=](Biquad& f, double t) {
            f.bandpass(hz, 2.0);
            return gain * 1.6 * strike(t, 0.0008, 0.003);
        });
    }
    const std::array<double, 6> shimmer = {1661.22, 2217.46, 2793.83, 3322.44, 3729.31, 4434.92};
    for (double hz : shimmer) {
        const double rate = noise.between(8.0, 17.0);
        const double phase = noise.between(0.0, 2.0 * PI);
        addTone(
            s, 0.02, 0.98, steady(hz),
            [=](double t) {
                const double tremolo = 0.6 + 0.4 * std::sin(2.0 * PI * rate * t + phase);
                return 0.2 * tremolo * smoothAttack(t, 0.04) * std::exp(-t / 0.185);
            },
            SINE);
    }
    addTone(s, 0.0, 1.0, glide(1760.0, 1318.5, 0.5), [](double t) { return 0.3 * strike(t, 0.01, 0.19); },
            {{1.0, 1.0}, {2.0, 0.25, 3.0}});
    addNoise(
        s, 0.02, 0.98, noise,
        [](Biquad& f, double t) {
            f.bandpass(6000.0 * std::pow(0.5, t / 0.6), 4.0);
            return 1.1 * smoothAttack(t, 0.06) * std::exp(-t / 0.18);
        },
        2);
    addGlints(s, noise, 14, 0.01, 0.6, 8300.0, 11800.0, 0.05, 0.03);
    return s;
}

// A hammer on an anvil. The blow: a bright click of the steel faces meeting and a short thud of the heavy
// block (its body, 100-200 Hz, over its own overtones so that small speakers still hear the knock). Then the
// clang, many close inharmonic partials of the struck plate that die within a tenth of a second, and the
// ring: a few high partials of the horn and the face, inharmonic and slightly detuned in pairs so that they
// shimmer, the higher ones dying sooner. No partial leads, so it is heard as a strike, not as a note.
Samples hammer() {
    Samples s(sampleCount(1.0));
    Noise noise(0xA4B11);
    addNoise(
        s, 0.0, 0.04, noise,
        [](Biquad& f, double t) {
            f.highpass(2500.0, 0.7);
            return 1.3 * strike(t, 0.0004, 0.0035);
        },
        2);
    addNoise(s, 0.0, 0.06, noise, [](Biquad& f, double t) {
        f.bandpass(5200.0, 1.1);
        return 0.7 * strike(t, 0.0005, 0.008);
    });
    addTone(s, 0.0, 0.3, glide(175.0, 120.0, 0.06), [](double t) { return 0.6 * strike(t, 0.002, 0.05); },
            {{1.0, 1.0}, {2.0, 0.5, 15.0}, {3.1, 0.25, 25.0}});
    const std::vector<Partial> clang = {{1.0, 0.35},  {1.37, 0.3},  {1.71, 0.32}, {2.09, 0.28},
                                        {2.52, 0.26}, {2.88, 0.22}, {3.41, 0.2},  {3.93, 0.16}};
    addTone(
        s, 0.0, 0.45, steady(910.0), [](double t) { return strike(t, 0.001, 0.045); }, clang);
    const std::vector<Partial> ring = {{1.0, 0.55, 0.0},    {1.0045, 0.4, 0.0}, {1.593, 0.6, 1.5},
                                       {1.5985, 0.35, 1.5}, {2.405, 0.4, 4.0},  {3.316, 0.3, 7.0},
                                       {4.52, 0.18, 12.0},  {5.83, 0.12, 16.0}};
    addTone(
        s, 0.0, 1.0, steady(1870.0), [](double t) { return 0.55 * strike(t, 0.0015, 0.22); }, ring);
    return s;
}

// A shovel scraping into earth, a dull knock of the blade in the soil (its body at 100-200 Hz, with
// overtones so that it is heard on small speakers too) and a few pebbles.
Samples dig() {
    Samples s(sampleCount(0.62));
    Noise noise(0xD16);
    Noise grit(0x6217);
    Biquad gritFilter;
    gritFilter.lowpass(70.0, 0.7);
    addNoise(
        s, 0.0, 0.23, noise,
        [&](Biquad& f, double t) {
            f.bandpass(2200.0 - 1300.0 * t / 0.23, 1.5);
            const double roughness = std::clamp(gritFilter.process(grit.next()) * 8.0, -1.0, 1.0);
            return 1.1 * (0.65 + 0.35 * roughness) * smoothAttack(t, 0.03) * smoothRelease(t, 0.23, 0.05);
        },
        2);
    addTone(
        s, 0.2, 0.42, [](double t) { return 125.0 + 90.0 * std::exp(-t / 0.025); },
        [](double t) { return 0.8 * strike(t, 0.002, 0.06); },
        {{1.0, 0.35}, {2.0, 0.8, 8.0}, {3.0, 0.45, 16.0}, {4.0, 0.25, 24.0}});
    addNoise(s, 0.2, 0.3, noise, [](Biquad& f, double t) {
        f.bandpass(900.0, 0.9);
        return 1.2 * strike(t, 0.002, 0.04);
    });
    for (int i = 0; i < 5; ++i) {
        const double at = noise.between(0.25, 0.42);
        const double gain = noise.between(0.3, 0.6);
        addNoise(s, at, 0.02, noise, [=](Biquad& f, double t) {
            f.bandpass(3500.0, 3.0);
            return gain * strike(t, 0.0008, 0.003);
        });
    }
    return s;
}

// A short happy fanfare: G4 C5 E5 G5 up to a held C major chord, carried by a low C (its body at
// 100-200 Hz) and a soft drum, with a sparkle of glitter above it.
Samples levelUp() {
    Samples s(sampleCount(0.95));
    const std::vector<Partial> horn = brass();
    const std::array<double, 4> run = {392.0, 523.25, 659.26, 783.99};
    for (std::size_t i = 0; i < run.size(); ++i) {
        addTone(
            s, 0.075 * static_cast<double>(i), 0.12, steady(run[i]),
            [](double t) { return 0.55 * strike(t, 0.005, 0.1); }, horn);
    }
    const double chordStart = 0.3;
    const double chordLength = 0.95 - chordStart;
    const std::array<std::pair<double, double>, 4> chord = {
        {{523.25, 0.3}, {659.26, 0.25}, {783.99, 0.25}, {1046.5, 0.5}}};
    for (const auto& [hz, gain] : chord) {
        addTone(
            s, chordStart, chordLength,
            [hz = hz](double t) {
                return hz * (1.0 + 0.004 * smoothAttack(t - 0.1, 0.15) * std::sin(2.0 * PI * 5.5 * t));
            },
            [gain = gain, chordLength](double t) {
                return gain * strike(t, 0.012, 0.45) * smoothRelease(t, chordLength, 0.2);
            },
            horn);
    }
    addTone(
        s, chordStart, 0.6, steady(2093.0), [](double t) { return 0.12 * strike(t, 0.003, 0.12); }, SINE);
    addTone(
        s, chordStart + 0.04, 0.5, steady(3135.96), [](double t) { return 0.08 * strike(t, 0.003, 0.1); },
        SINE);
    addTone(
        s, chordStart, chordLength, steady(130.81),
        [chordLength](double t) { return 0.35 * strike(t, 0.01, 0.35) * smoothRelease(t, chordLength, 0.2); },
        horn);
    addTone(s, chordStart, 0.4, glide(150.0, 110.0, 0.08),
            [](double t) { return 0.5 * strike(t, 0.002, 0.07); }, {{1.0, 1.0}, {2.0, 0.3, 12.0}});
    Noise noise(0x1E7E1);
    addGlints(s, noise, 12, chordStart, 0.8, 8200.0, 11800.0, 0.16, 0.035);
    return s;
}

// Jump 1: the classic rising "bwip" of a pulse wave.
Samples jump1() {
    Samples raw(sampleCount(0.32));
    addTone(
        raw, 0.0, 0.32, glide(280.0, 760.0, 0.16), [](double t) { return strike(t, 0.004, 0.055); }, pulse());
    Biquad soften;
    soften.lowpass(5500.0, 0.7);
    for (double& x : raw) {
        x = soften.process(x);
    }
    return raw;
}

// Jump 2: a spring's boing. The coil's pitch springs up an octave and more (like the other jumps, it goes
// up with the hero), wobbling as the coil settles, with a long string of overtones and the zing of the wire
// above it, so that it stays clear on a small speaker.
Samples jump2() {
    Samples s(sampleCount(0.46));
    Noise noise(0xB0196);
    std::vector<Partial> coil;
    for (int k = 1; k <= 14; ++k) {
        coil.push_back({static_cast<double>(k) * (1.0 + 0.0015 * k), 0.8 / std::pow(k, 0.7), 4.0 * (k - 1)});
    }
    const Curve rise = glide(250.0, 640.0, 0.14);
    const auto pitch = [rise](double t) {
        return rise(t) * (1.0 + 0.06 * std::exp(-t / 0.09) * std::sin(2.0 * PI * 19.0 * t));
    };
    addTone(
        s, 0.0, 0.46, pitch, [](double t) { return strike(t, 0.005, 0.07); }, coil);
    addNoise(
        s, 0.0, 0.3, noise,
        [&](Biquad& f, double t) {
            f.bandpass(pitch(t) * 9.0, 5.0);
            return 0.8 * strike(t, 0.004, 0.05);
        },
        2);
    return s;
}

// Jump 3: a cork's pop, a quick falling pitch with a breath of air.
Samples jump3() {
    Samples s(sampleCount(0.2));
    Noise noise(0x909);
    addTone(
        s, 0.0, 0.2, [](double t) { return 380.0 + 1100.0 * std::exp(-t / 0.012); },
        [](double t) { return strike(t, 0.0015, 0.03); }, {{1.0, 1.0}, {2.0, 0.2, 20.0}});
    addNoise(s, 0.0, 0.04, noise, [](Biquad& f, double t) {
        f.bandpass(3000.0, 0.8);
        return 0.4 * strike(t, 0.001, 0.005);
    });
    return s;
}

// Jump 4: a whoosh of air sweeping upwards.
Samples jump4() {
    Samples s(sampleCount(0.46));
    Noise noise(0x3005);
    const auto swell = [](double t) {
        return smoothAttack(t, 0.11) * std::exp(-std::max(0.0, t - 0.11) / 0.06);
    };
    addNoise(
        s, 0.0, 0.46, noise,
        [&](Biquad& f, double t) {
            f.bandpass(350.0 * std::pow(2600.0 / 350.0, std::min(1.0, t / 0.3)), 2.5);
            return 2.2 * swell(t);
        },
        2);
    addNoise(
        s, 0.0, 0.46, noise,
        [&](Biquad& f, double t) {
            f.bandpass(500.0 * std::pow(3600.0 / 500.0, std::min(1.0, t / 0.3)), 3.0);
            return 1.5 * swell(t);
        },
        2);
    return s;
}

// Jump 5: two bright hops of a triangle wave and a twinkle.
Samples jump5() {
    Samples s(sampleCount(0.46));
    addTone(
        s, 0.0, 0.2, glide(660.0, 990.0, 0.06), [](double t) { return 0.8 * strike(t, 0.003, 0.04); },
        TRIANGLE);
    addTone(
        s, 0.085, 0.375, glide(880.0, 1320.0, 0.07), [](double t) { return strike(t, 0.003, 0.07); },
        TRIANGLE);
    addTone(
        s, 0.1, 0.32, steady(2637.02), [](double t) { return 0.2 * strike(t, 0.003, 0.07); }, SINE);
    addTone(
        s, 0.12, 0.3, steady(3520.0), [](double t) { return 0.1 * strike(t, 0.003, 0.06); }, SINE);
    return s;
}

// --- Finishing and writing ---------------------------------------------------------------------------

// Cuts the lows (and with them any DC), then fades the first and last milliseconds to silence.
void finish(Samples& s) {
    Biquad lowCut1;
    Biquad lowCut2;
    lowCut1.highpass(LOW_CUT_HZ, 0.7071);
    lowCut2.highpass(LOW_CUT_HZ, 0.7071);
    const double length = secondsAt(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = secondsAt(i);
        s[i] = lowCut2.process(lowCut1.process(s[i])) * smoothAttack(t, START_FADE_SECONDS) *
               smoothRelease(t, length, END_FADE_SECONDS);
    }
}

double peakOf(const Samples& s) {
    double peak = 0.0;
    for (double x : s) {
        peak = std::max(peak, std::abs(x));
    }
    return peak;
}

// The RMS level of the whole clip.
double rmsOf(const Samples& s) {
    double sum = 0.0;
    for (double x : s) {
        sum += x * x;
    }
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// A look-ahead peak limiter with a soft knee, so that a clip with a sharp onset (a strike, a crack) can
// carry as much sound as the others without its first milliseconds passing the peak limit. Levels up to the
// knee pass unchanged; above it the level bends along a tanh towards the limit, never reaching it. The gain
// goes down smoothly over the look-ahead before a peak and comes back over the release. Returns the
// largest gain reduction, in dB.
double limitPeaks(Samples& s) {
    const double knee = dbToGain(KNEE_DBFS);
    const double ceiling = dbToGain(PEAK_LIMIT_DBFS);
    const auto wanted = [&](double level) {
        return level <= knee
                   ? 1.0
                   : (knee + (ceiling - knee) * std::tanh((level - knee) / (ceiling - knee))) / level;
    };
    const std::size_t n = s.size();
    const auto ahead = static_cast<std::ptrdiff_t>(sampleCount(LIMIT_LOOKAHEAD_SECONDS));
    std::vector<double> gain(n, 1.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double g = wanted(std::abs(s[i]));
        if (g >= 1.0) {
            continue;
        }
        // Every sample within the look-ahead of a peak gets at most the peak's gain.
        const auto at = static_cast<std::ptrdiff_t>(i);
        const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, at - ahead));
        const auto to = static_cast<std::size_t>(
            std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(n) - 1, at + ahead));
        for (std::size_t j = from; j <= to; ++j) {
            gain[j] = std::min(gain[j], g);
        }
    }
    // Smooth recovery forwards (release) and a smooth descent backwards (attack); each pass only lowers, so
    // no sample ends above its peak's gain.
    const double release = 1.0 - std::exp(-1.0 / (LIMIT_RELEASE_SECONDS * RATE));
    const double attack = 1.0 - std::exp(-1.0 / (LIMIT_LOOKAHEAD_SECONDS * 0.5 * RATE));
    for (std::size_t i = 1; i < n; ++i) {
        gain[i] = std::min(gain[i], gain[i - 1] + (1.0 - gain[i - 1]) * release);
    }
    for (std::size_t i = n; i-- > 1;) {
        gain[i - 1] = std::min(gain[i - 1], gain[i] + (1.0 - gain[i]) * attack);
    }
    double deepest = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        s[i] *= gain[i];
        deepest = std::min(deepest, gain[i]);
    }
    return -gainToDb(deepest);
}

std::int16_t toPcm(double x) {
    if (std::isnan(x)) {
        return 0;
    }
    return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 32767.0));
}

void putLittleEndian(std::vector<char>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

void putText(std::vector<char>& bytes, const char* text) {
    bytes.insert(bytes.end(), text, text + 4);
}

void writeWav(const fs::path& file, const Samples& s) {
    const auto dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    putText(bytes, "RIFF");
    putLittleEndian(bytes, 36 + dataBytes, 4);
    putText(bytes, "WAVE");
    putText(bytes, "fmt ");
    putLittleEndian(bytes, 16, 4);
    putLittleEndian(bytes, 1, 2);        // PCM
    putLittleEndian(bytes, 1, 2);        // mono
    putLittleEndian(bytes, RATE, 4);     // sample rate
    putLittleEndian(bytes, RATE * 2, 4); // bytes per second
    putLittleEndian(bytes, 2, 2);        // bytes per frame
    putLittleEndian(bytes, 16, 2);       // bits per sample
    putText(bytes, "data");
    putLittleEndian(bytes, dataBytes, 4);
    for (double x : s) {
        putLittleEndian(bytes, static_cast<std::uint16_t>(toPcm(x)), 2);
    }
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

struct Clip {
    const char* file;
    Samples (*make)();
};

const std::array<Clip, 12> CLIPS = {{
    {"CoinCollected.wav", coin},
    {"Grapes_Collected_SFX.wav", grapes},
    {"Buy_Potion_SFX.wav", buyPotion},
    {"FreezSound.wav", freeze},
    {"HammerSound.wav", hammer},
    {"Dig_SFX.wav", dig},
    {"Level_UP_SFX.wav", levelUp},
    {"jumpsounds/Jump_SFX_1.wav", jump1},
    {"jumpsounds/Jump_SFX_2.wav", jump2},
    {"jumpsounds/Jump_SFX_3.wav", jump3},
    {"jumpsounds/Jump_SFX_4.wav", jump4},
    {"jumpsounds/Jump_SFX_5.wav", jump5},
}};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundsynth OUT_DIR\n");
        return 2;
    }
    try {
        const fs::path outDir = argv[1];
        for (const Clip& clip : CLIPS) {
            Samples s = clip.make();
            finish(s);
            const double peak = peakOf(s);
            const double rms = rmsOf(s);
            if (peak <= 0.0 || rms <= 0.0) {
                throw std::runtime_error(std::string(clip.file) + " is silent");
            }
            // Scale to the loudness target and limit the peaks; limiting takes a little loudness away, so a
            // few rounds settle on the target.
            const double crest = gainToDb(peak / rms);
            double reduction = 0.0;
            for (int round = 0; round < 10; ++round) {
                const double gain = dbToGain(TARGET_LUFS - loudness::loopedLoudness(s, RATE));
                for (double& x : s) {
                    x *= gain;
                }
                reduction = limitPeaks(s);
            }
            writeWav(outDir / clip.file, s);
            std::printf(
                "%-28s %5.3f s  peak %6.2f dBFS  RMS %6.2f dBFS  %6.2f LUFS  (crest %5.2f dB, limited by "
                "%4.2f dB)\n",
                clip.file, secondsAt(s.size()), gainToDb(peakOf(s)), gainToDb(rmsOf(s)),
                loudness::loopedLoudness(s, RATE), crest, reduction);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundsynth: %s\n", e.what());
        return 1;
    }
    return 0;
}
