#include "engine/platform/SdlMixerAudioPlayer.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using engine::SdlMixerAudioPlayer;

namespace {

// Sets SDL's audio driver for one test and puts the old setting back.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            // Copied at once, since the setenv below may make the pointer from getenv invalid.
            old_ = old;
        }
        ::setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (old_) {
            ::setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        } else {
            ::unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> old_;
};

// Lowest byte first, as WAV files want it: 44100 is 0xAC44 and with size 4 becomes 44 AC 00 00.
void putLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A 16-bit mono 44.1 kHz WAV file of a 440 Hz tone (soft unless an amplitude is given).
void writeTone(const std::filesystem::path& file, double seconds, double amplitude = 0.25) {
    const auto frames = static_cast<std::uint32_t>(seconds * 44100);
    std::string bytes = "RIFF";
    // The size after RIFF leaves out the first 8 bytes of the 44-byte header, hence 36 plus two
    // bytes per frame: one second is 44100 frames and gives 88236.
    putLittleEndian(bytes, 36 + frames * 2, 4);
    bytes += "WAVEfmt ";
    // The format chunk: its size 16, PCM, one channel, the rate, 88200 bytes per second (44100
    // times 2), 2 bytes per frame and 16 bits per sample.
    for (const auto& [value, size] : std::vector<std::pair<std::uint32_t, int>>{
             {16, 4}, {1, 2}, {1, 2}, {44100, 4}, {88200, 4}, {2, 2}, {16, 2}}) {
        putLittleEndian(bytes, value, size);
    }
    bytes += "data";
    putLittleEndian(bytes, frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double x = amplitude * std::sin(2.0 * std::numbers::pi * 440.0 * i / 44100.0);
        // Going through int16 and uint16 keeps the two's-complement bits of negative samples: -1
        // is written as FF FF.
        putLittleEndian(bytes,
                        static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(x * 32767.0))), 2);
    }
    std::ofstream(file, std::ios::binary) << bytes;
}

// Sets (or clears) one environment variable for one test and puts the old setting back.
class Environment {
public:
    Environment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        ::setenv(name, value, 1);
    }
    ~Environment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    // Kept as the caller's pointer, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

class SdlMixerAudioPlayerTest : public ::testing::Test {
protected:
    // A folder of its own for each test, since ctest runs them side by side.
    SdlMixerAudioPlayerTest()
        : folder(std::filesystem::temp_directory_path() /
                 ("tn-sdl-mixer-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(folder);
        writeTone(folder / "tone.wav", 1.0);
        std::ofstream(folder / "noise.mp3", std::ios::binary) << "these bytes are no sound at all";
    }
    ~SdlMixerAudioPlayerTest() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(SdlMixerAudioPlayerTest, LoadsAClipAndRefusesMissingOrUndecodableFiles) {
    AudioDriver dummy("dummy");
    SdlMixerAudioPlayer player;
    ASSERT_TRUE(player.hasDevice()) << player.deviceError();
    EXPECT_EQ(player.deviceError(), "");

    const auto tone = player.load((folder / "tone.wav").string());
    ASSERT_TRUE(tone.clip) << tone.error;
    EXPECT_NEAR(player.clipSeconds(*tone.clip), 1.0, 0.01);

    for (const char* name : {"missing.mp3", "noise.mp3"}) {
        const auto loaded = player.load((folder / name).string());
        EXPECT_FALSE(loaded.clip) << name;
        EXPECT_NE(loaded.error, "") << name;
    }
    // No clip with this number was handed out, as a single load has worked.
    EXPECT_THROW(player.play(engine::AudioPlayer::Clip{7}), std::out_of_range);
}

TEST_F(SdlMixerAudioPlayerTest, ABurstIsNeverCutAndTheReservedChannelHoldsOneSound) {
    AudioDriver dummy("dummy");
    // The starts 61 ms apart on the player's clock, so that the start rule lets each one through.
    double now = 0.0;
    SdlMixerAudioPlayer player([&now] { return now += 0.061; }, 1);
    ASSERT_TRUE(player.hasDevice()) << player.deviceError();
    const auto tone = player.load((folder / "tone.wav").string());
    ASSERT_TRUE(tone.clip) << tone.error;

    // Far more than the channels there are at first: the player adds channels instead of dropping any.
    const int burst = SdlMixerAudioPlayer::START_CHANNELS * 3;
    for (int i = 0; i < burst; ++i) {
        player.play(*tone.clip);
    }
    EXPECT_GT(player.channelCount(), burst);
    EXPECT_EQ(Mix_Playing(-1), burst);
    EXPECT_EQ(Mix_Playing(SdlMixerAudioPlayer::RESERVED_CHANNEL), 0);

    player.playReserved(*tone.clip);
    player.playReserved(*tone.clip);
    EXPECT_EQ(Mix_Playing(SdlMixerAudioPlayer::RESERVED_CHANNEL), 1);
    EXPECT_EQ(Mix_Playing(-1), burst + 1);
}

TEST_F(SdlMixerAudioPlayerTest, TheSameClipStartedAgainWithin60MsIsNotLayered) {
    AudioDriver dummy("dummy");
    double now = 100.0;
    SdlMixerAudioPlayer player([&now] { return now; }, 1);
    ASSERT_TRUE(player.hasDevice()) << player.deviceError();
    const auto tone = player.load((folder / "tone.wav").string());
    const auto other = player.load((folder / "tone.wav").string());
    ASSERT_TRUE(tone.clip && other.clip);

    player.play(*tone.clip);
    player.play(*tone.clip);
    player.play(*other.clip);
    EXPECT_EQ(Mix_Playing(-1), 2); // the second start of the same clip left out, the other clip heard
    now += 0.03;
    player.playReserved(*tone.clip);
    EXPECT_EQ(Mix_Playing(SdlMixerAudioPlayer::RESERVED_CHANNEL), 0); // the reserved channel too
    now += 0.031;
    player.play(*tone.clip);
    player.playReserved(*other.clip);
    EXPECT_EQ(Mix_Playing(-1), 4);
    EXPECT_EQ(Mix_Playing(SdlMixerAudioPlayer::RESERVED_CHANNEL), 1);
    EXPECT_THROW(player.playReserved(engine::AudioPlayer::Clip{9}), std::out_of_range);
}

TEST_F(SdlMixerAudioPlayerTest, WithoutADeviceItIsSilentAndSaysWhy) {
    AudioDriver missing("no-such-audio-driver");
    SdlMixerAudioPlayer player;
    EXPECT_FALSE(player.hasDevice());
    EXPECT_NE(player.deviceError(), "");
    const auto tone = player.load((folder / "tone.wav").string());
    EXPECT_FALSE(tone.clip);
    EXPECT_EQ(tone.error, "no audio device");
}

// The mixed stream that SDL's disk driver writes for what `play` starts on a player (as fast as it can,
// with no delay): 32-bit float stereo frames, read back once the player is gone.
class DiskRecording {
public:
    explicit DiskRecording(const std::filesystem::path& file)
        : file_(file), disk_("disk"), path_("SDL_DISKAUDIOFILE", file.c_str()),
          delay_("SDL_DISKAUDIODELAY", "0") {}
    std::vector<float> samples() const {
        std::ifstream in(file_, std::ios::binary);
        std::vector<float> out;
        for (float x = 0.0f; in.read(reinterpret_cast<char*>(&x), sizeof x);) {
            out.push_back(x);
        }
        return out;
    }

private:
    std::filesystem::path file_;
    AudioDriver disk_;
    Environment path_;
    Environment delay_;
};

void waitUntilSilent() {
    for (int wait = 0; Mix_Playing(-1) > 0 && wait < 500; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlMixerAudioPlayerTest, FourLoudClipsStartedTogetherStayBelowFullScale) {
    DiskRecording recording(folder / "mix.raw");
    writeTone(folder / "loud.wav", 0.3, 0.7);
    {
        SdlMixerAudioPlayer player;
        ASSERT_TRUE(player.hasDevice()) << player.deviceError();
        // Four clips of the same sound, so that the start rule leaves none out.
        std::vector<engine::AudioPlayer::Clip> loud;
        for (int i = 0; i < 4; ++i) {
            const auto loaded = player.load((folder / "loud.wav").string());
            ASSERT_TRUE(loaded.clip) << loaded.error;
            loud.push_back(*loaded.clip);
        }
        for (int i = 0; i < 3; ++i) {
            player.play(loud[static_cast<std::size_t>(i)]);
        }
        player.playReserved(loud[3]);
        waitUntilSilent();
    }
    float peak = 0.0f;
    for (float x : recording.samples()) {
        peak = std::max(peak, std::abs(x));
    }
    // The four tones add up to 2.8 times full scale; the mix bends them to just below it.
    EXPECT_LE(peak, engine::MixLimiter(44100, 2, 1.0f).ceiling());
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, 0.5f);
}

// Each start heard on its own in the recorded mix: the pitch its rising zero crossings give, the pitch its
// length gives, and its level against the clip's own.
TEST_F(SdlMixerAudioPlayerTest, EachStartPlaysItsOwnCopyAtItsOwnPitchAndGain) {
    DiskRecording recording(folder / "mix.raw");
    constexpr double TONE_SECONDS = 0.3;
    constexpr double AMPLITUDE = 0.25;
    constexpr int STARTS = 5;
    writeTone(folder / "short.wav", TONE_SECONDS);
    std::size_t copyBytes = 0;
    {
        double now = 0.0;
        SdlMixerAudioPlayer player([&now] { return now += 1.0; }, 7);
        ASSERT_TRUE(player.hasDevice()) << player.deviceError();
        const auto tone = player.load((folder / "short.wav").string());
        ASSERT_TRUE(tone.clip) << tone.error;
        for (int i = 0; i < STARTS; ++i) {
            player.play(*tone.clip);
            // Each start holds one copy (the one before has ended and is let go), about the clip's size.
            EXPECT_NEAR(static_cast<double>(player.startCopyBytes()), static_cast<double>(player.clipBytes()),
                        player.clipBytes() * 0.06);
            copyBytes = std::max(copyBytes, player.startCopyBytes());
            waitUntilSilent();
        }
        EXPECT_EQ(player.peakStartCopyBytes(), copyBytes);
    }

    // The starts, split at the silence between them.
    const std::vector<float> s = recording.samples();
    struct Heard {
        std::size_t first = 0;
        std::size_t frames = 0;
        double hzPitch = 0.0;
        double peak = 0.0;
    };
    std::vector<Heard> heard;
    std::size_t quiet = 1000;
    for (std::size_t f = 0; f < s.size() / 2; ++f) {
        const float x = s[2 * f];
        if (std::abs(x) > 1e-6f) {
            if (quiet >= 1000) {
                heard.push_back({f, 0, 0.0, 0.0});
            }
            quiet = 0;
            heard.back().frames = f + 1 - heard.back().first;
            heard.back().peak = std::max(heard.back().peak, static_cast<double>(std::abs(x)));
        } else {
            ++quiet;
        }
    }
    ASSERT_EQ(heard.size(), static_cast<std::size_t>(STARTS));
    // What the mix makes of a clip played at its own level: the master gain, under the limiter's knee.
    const double level = AMPLITUDE * std::pow(10.0, engine::MixLimiter::MASTER_GAIN_DB / 20.0);
    std::vector<double> pitches;
    for (Heard& h : heard) {
        int crossings = 0;
        double firstCrossing = 0.0;
        double lastCrossing = 0.0;
        for (std::size_t f = h.first; f + 1 < h.first + h.frames; ++f) {
            const float a = s[2 * f];
            const float b = s[2 * (f + 1)];
            if (a < 0.0f && b >= 0.0f) {
                lastCrossing = static_cast<double>(f) + a / (a - b);
                firstCrossing = crossings++ == 0 ? lastCrossing : firstCrossing;
            }
        }
        const double hzPitch = (crossings - 1) * 44100.0 / (lastCrossing - firstCrossing) / 440.0;
        const double lengthPitch = TONE_SECONDS * 44100.0 / static_cast<double>(h.frames);
        const double gain = h.peak / level;
        EXPECT_NEAR(hzPitch, lengthPitch, 0.002);
        for (double v : {hzPitch, gain}) {
            EXPECT_GE(v, 0.949);
            EXPECT_LE(v, 1.051);
        }
        pitches.push_back(hzPitch);
    }
    const auto [low, high] = std::minmax_element(pitches.begin(), pitches.end());
    EXPECT_GT(*high - *low, 0.01) << "every start at the same pitch";
}

} // namespace
