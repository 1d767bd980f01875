// Measures sound clips the way small speakers and the mix hear them, one line per 16-bit PCM WAV file:
//
//   soundmeasure FILE.wav...
//
// length      seconds
// peak        sample peak, dBFS
// RMS         of the whole clip, dBFS (the figure sox's `stats` gives as "RMS lev dB")
// RMS50       of the loudest 50 ms, dBFS
// LUFS        integrated loudness (ITU-R BS.1770: K-weighting, 400 ms blocks, the -70 LUFS and -10 LU gates)
//             of the clip looped end to end for at least 10 s, as one channel: a clip shorter than a
//             400 ms block has no loudness of its own, and looped every clip is measured alike
// <200        share of the clip's energy below 200 Hz, percent (the body of a thud or a fanfare); split
//             into <80 (lost on phone and laptop speakers) and 80-200
// 200-8k, >8k shares of the energy from 200 Hz to 8 kHz (where a clip lives) and above 8 kHz (sparkle)
// >4k         share of the energy above 4 kHz, percent (the brightness of the clip)
// centroid    the energy's centre of gravity, Hz
// end30       RMS of the last 30 ms against the loudest 50 ms, dB: a clip that dies away naturally ends
//             far below its body (-40 dB or less); one cut short ends close to it
// Stereo files are measured on the mean of both channels.
//
//   soundmeasure --mix FILE.raw [[NAME=]FROM-TO]...
//
// measures a recorded mix, 32-bit float stereo frames at 44.1 kHz (what SDL's disk audio driver writes):
// its length, sample peak, the samples at or above full scale (they clip once the stream is turned into
// integers) and above -1 dBFS, its integrated loudness, the loudest 400 ms (momentary) and 3 s (short
// term), and then the same for each stretch FROM-TO (seconds into the stream, e.g. rain=61.5-72.5).

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "Loudness.h"

namespace {

struct Wav {
    int rate = 0;
    std::vector<double> samples;
};

std::uint32_t readLittleEndian(const std::vector<unsigned char>& b, std::size_t at, int size) {
    if (at + static_cast<std::size_t>(size) > b.size()) {
        throw std::runtime_error("truncated file");
    }
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) {
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    }
    return v;
}

Wav readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
        throw std::runtime_error(path + " is not a WAV file");
    }
    Wav wav;
    int channels = 0;
    int bits = 0;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at),
                             b.begin() + static_cast<std::ptrdiff_t>(at + 4));
        const std::size_t size = readLittleEndian(b, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            channels = static_cast<int>(readLittleEndian(b, body + 2, 2));
            wav.rate = static_cast<int>(readLittleEndian(b, body + 4, 4));
            bits = static_cast<int>(readLittleEndian(b, body + 14, 2));
        } else if (id == "data") {
            if (bits != 16 || channels < 1 || wav.rate <= 0) {
                throw std::runtime_error(path + ": only 16-bit PCM is measured");
            }
            const std::size_t frames =
                std::min(size, b.size() - body) / (2 * static_cast<std::size_t>(channels));
            wav.samples.resize(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                double sum = 0.0;
                for (int c = 0; c < channels; ++c) {
                    const auto raw = static_cast<std::int16_t>(readLittleEndian(
                        b, body + (f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)) * 2,
                        2));
                    sum += raw / 32768.0;
                }
                wav.samples[f] = sum / channels;
            }
            return wav;
        }
        at = body + size + (size % 2);
    }
    throw std::runtime_error(path + " has no sound data");
}

double toDb(double power) {
    return power > 0.0 ? 10.0 * std::log10(power) : -200.0;
}

// Mean power of the samples in [first, last).
double meanPower(const std::vector<double>& s, std::size_t first, std::size_t last) {
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        sum += s[i] * s[i];
    }
    return last > first ? sum / static_cast<double>(last - first) : 0.0;
}

void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

void measure(const std::string& path) {
    const Wav wav = readWav(path);
    const std::vector<double>& s = wav.samples;
    if (s.empty()) {
        throw std::runtime_error(path + " is empty");
    }
    double peak = 0.0;
    for (double x : s) {
        peak = std::max(peak, std::abs(x));
    }
    const auto window = static_cast<std::size_t>(wav.rate / 20);
    double loudest = 0.0;
    for (std::size_t i = 0; i + window <= s.size() || i == 0; i += window / 10) {
        loudest = std::max(loudest, meanPower(s, i, std::min(s.size(), i + window)));
        if (i + window >= s.size()) {
            break;
        }
    }
    const auto tail = static_cast<std::size_t>(wav.rate * 3 / 100);
    const double end = meanPower(s, s.size() - std::min(tail, s.size()), s.size());

    std::size_t n = 1;
    while (n < s.size()) {
        n <<= 1;
    }
    std::vector<std::complex<double>> spectrum(n);
    std::copy(s.begin(), s.end(), spectrum.begin());
    fft(spectrum);
    const double edges[] = {80.0, 200.0, 8000.0};
    double bands[4] = {0.0, 0.0, 0.0, 0.0};
    double above4k = 0.0;
    double total = 0.0;
    double weighted = 0.0;
    for (std::size_t k = 1; k < n / 2; ++k) {
        const double hz = static_cast<double>(k) * wav.rate / static_cast<double>(n);
        const double e = std::norm(spectrum[k]);
        int band = 0;
        while (band < 3 && hz >= edges[band]) {
            ++band;
        }
        bands[band] += e;
        above4k += hz >= 4000.0 ? e : 0.0;
        total += e;
        weighted += e * hz;
    }
    const auto share = [&](double e) { return total > 0.0 ? 100.0 * e / total : 0.0; };
    std::string name = path;
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    std::printf("%-26s %6.3f %7.2f %7.2f %7.2f %7.2f %6.2f %6.2f %6.2f %7.2f %6.2f %6.1f %8.0f %7.1f\n",
                name.c_str(), static_cast<double>(s.size()) / wav.rate, toDb(peak * peak),
                toDb(meanPower(s, 0, s.size())), toDb(loudest), loudness::loopedLoudness(s, wav.rate),
                share(bands[0] + bands[1]), share(bands[0]), share(bands[1]), share(bands[2]),
                share(bands[3]), share(above4k), total > 0.0 ? weighted / total : 0.0,
                toDb(end) - toDb(loudest));
}

// --- A recorded mix ----------------------------------------------------------------------------------

constexpr int MIX_RATE = 44100;

// The left and right channels of a file of 32-bit float stereo frames.
std::vector<std::vector<double>> readMix(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    std::vector<std::vector<double>> channels(2);
    float frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
        channels[0].push_back(frame[0]);
        channels[1].push_back(frame[1]);
    }
    if (channels[0].empty()) {
        throw std::runtime_error(path + " holds no frames");
    }
    return channels;
}

// One line for the frames [first, last) of the mix: where, peak, clipped samples, samples above -1 dBFS,
// integrated loudness and the loudest momentary and short-term windows.
void printStretch(const std::string& name, const std::vector<std::vector<double>>& channels,
                  const loudness::WeightedPower& power, std::size_t first, std::size_t last) {
    double peak = 0.0;
    std::size_t clipped = 0;
    std::size_t overCeiling = 0;
    const double ceiling = std::pow(10.0, -1.0 / 20.0);
    for (const std::vector<double>& channel : channels) {
        for (std::size_t i = first; i < last; ++i) {
            const double level = std::abs(channel[i]);
            peak = std::max(peak, level);
            clipped += level >= 1.0 ? 1 : 0;
            overCeiling += level > ceiling ? 1 : 0;
        }
    }
    std::printf("%-16s %8.2f %8.2f %8.2f %8zu %8zu %8.2f %8.2f %8.2f\n", name.c_str(),
                static_cast<double>(first) / MIX_RATE, static_cast<double>(last) / MIX_RATE,
                toDb(peak * peak), clipped, overCeiling, loudness::integratedLoudness(power, first, last),
                loudness::loudestWindow(power, first, last, 0.4),
                loudness::loudestWindow(power, first, last, 3.0));
}

int measureMix(const std::string& path, const std::vector<std::string>& stretches) {
    const std::vector<std::vector<double>> channels = readMix(path);
    const loudness::WeightedPower power(channels, MIX_RATE);
    std::printf("%-16s %8s %8s %8s %8s %8s %8s %8s %8s\n", "stretch", "from s", "to s", "peak", "clipped",
                ">-1dBFS", "LUFS", "max 0.4s", "max 3s");
    printStretch("whole", channels, power, 0, power.frames());
    for (const std::string& argument : stretches) {
        const std::size_t equals = argument.find('=');
        const std::string name = equals == std::string::npos ? argument : argument.substr(0, equals);
        const std::string stretch = equals == std::string::npos ? argument : argument.substr(equals + 1);
        const std::size_t dash = stretch.find('-');
        if (dash == std::string::npos) {
            throw std::runtime_error("a stretch is [NAME=]FROM-TO in seconds, not " + argument);
        }
        const double from = std::stod(stretch.substr(0, dash));
        const double to = std::stod(stretch.substr(dash + 1));
        const auto frameAt = [&](double seconds) {
            return std::min(power.frames(), static_cast<std::size_t>(std::max(0.0, seconds) * MIX_RATE));
        };
        if (!(to > from) || frameAt(from) >= frameAt(to)) {
            throw std::runtime_error("the stretch " + stretch + " is empty or outside the mix");
        }
        printStretch(name, channels, power, frameAt(from), frameAt(to));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || (std::string(argv[1]) == "--mix" && argc < 3)) {
        std::fprintf(
            stderr,
            "usage: soundmeasure FILE.wav...\n       soundmeasure --mix FILE.raw [[NAME=]FROM-TO]...\n");
        return 2;
    }
    if (std::string(argv[1]) == "--mix") {
        try {
            return measureMix(argv[2], std::vector<std::string>(argv + 3, argv + argc));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "soundmeasure: %s\n", e.what());
            return 1;
        }
    }
    std::printf("%-26s %6s %7s %7s %7s %7s %6s %6s %6s %7s %6s %6s %8s %7s\n", "clip", "length", "peak",
                "RMS", "RMS50", "LUFS", "<200", "<80", "80-200", "200-8k", ">8k", ">4k", "centroid", "end30");
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        try {
            measure(argv[i]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "soundmeasure: %s\n", e.what());
            status = 1;
        }
    }
    return status;
}
