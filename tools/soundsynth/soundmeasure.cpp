// Measures sound clips the way small speakers and the mix hear them, one line per 16-bit PCM WAV file:
//
//   soundmeasure FILE.wav...
//
// length      seconds
// peak        sample peak, dBFS
// RMS         of the whole clip, dBFS (the figure sox's `stats` gives as "RMS lev dB")
// RMS50       of the loudest 50 ms, dBFS
// <80 ... >8k share of the clip's energy in each band, percent: below 80 Hz (lost on phone and laptop
//             speakers), 80-200 Hz, 200 Hz-8 kHz (where the clip should live), above 8 kHz
// >4k         share of the energy above 4 kHz, percent (the brightness of the clip)
// centroid    the energy's centre of gravity, Hz
// end30       RMS of the last 30 ms against the loudest 50 ms, dB: a clip that dies away naturally ends
//             far below its body (-40 dB or less); one cut short ends close to it
// Stereo files are measured on the mean of both channels.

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
    std::printf("%-26s %6.3f %7.2f %7.2f %7.2f %6.1f %6.1f %7.1f %6.1f %6.1f %8.0f %7.1f\n", name.c_str(),
                static_cast<double>(s.size()) / wav.rate, toDb(peak * peak), toDb(meanPower(s, 0, s.size())),
                toDb(loudest), share(bands[0]), share(bands[1]), share(bands[2]), share(bands[3]),
                share(above4k), total > 0.0 ? weighted / total : 0.0, toDb(end) - toDb(loudest));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundmeasure FILE.wav...\n");
        return 2;
    }
    std::printf("%-26s %6s %7s %7s %7s %6s %6s %7s %6s %6s %8s %7s\n", "clip", "length", "peak", "RMS",
                "RMS50", "<80", "80-200", "200-8k", ">8k", ">4k", "centroid", "end30");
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
