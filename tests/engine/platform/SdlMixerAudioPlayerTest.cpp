/*
 * Checks the sound player on SDL_mixer without any sound hardware: SDL's dummy driver plays into
 * nothing, its disk driver writes the mix to a file, and an unknown driver name gives a player
 * without a device. The environment helpers must be set up before the player, because SDL reads
 * these variables when it opens the audio device. The fixture writes a one-second tone and a file
 * that is no sound into a folder per test. Channels in use are counted through SDL_mixer itself.
 */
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
    // Without a value the variable was not set before, so it is removed again rather than set to
    // an empty text.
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
    SdlMixerAudioPlayer player;
    ASSERT_TRUE(player.hasDevice()) << player.deviceError();
    const auto tone = player.load((folder / "tone.wav").string());
    ASSERT_TRUE(tone.clip) << tone.error;

    // Far more than the channels there are at first: the player adds channels instead of dropping any.
    const int burst = SdlMixerAudioPlayer::START_CHANNELS * 3;
    for (int i = 0; i < burst; ++i) {
        player.play(*tone.clip);
    }
    // Greater, not equal: the whole burst plays on channels other than the reserved one, which
    // needs a place too.
    EXPECT_GT(player.channelCount(), burst);
    EXPECT_EQ(Mix_Playing(-1), burst);
    EXPECT_EQ(Mix_Playing(SdlMixerAudioPlayer::RESERVED_CHANNEL), 0);

    player.playReserved(*tone.clip);
    player.playReserved(*tone.clip);
    // The second sound takes the place of the first, so the total grows by one.
    EXPECT_EQ(Mix_Playing(SdlMixerAudioPlayer::RESERVED_CHANNEL), 1);
    EXPECT_EQ(Mix_Playing(-1), burst + 1);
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

TEST_F(SdlMixerAudioPlayerTest, FourLoudClipsStartedTogetherStayBelowFullScale) {
    // SDL's disk driver writes the mixed stream to a file (as fast as it can, with no delay), here 32-bit
    // float stereo frames.
    AudioDriver disk("disk");
    const std::filesystem::path stream = folder / "mix.raw";
    Environment file("SDL_DISKAUDIOFILE", stream.c_str());
    Environment delay("SDL_DISKAUDIODELAY", "0");
    writeTone(folder / "loud.wav", 0.3, 0.7);
    {
        // The player must be gone before the file is read, so that SDL has closed the stream.
        SdlMixerAudioPlayer player;
        ASSERT_TRUE(player.hasDevice()) << player.deviceError();
        const auto loud = player.load((folder / "loud.wav").string());
        ASSERT_TRUE(loud.clip) << loud.error;
        for (int i = 0; i < 3; ++i) {
            player.play(*loud.clip);
        }
        player.playReserved(*loud.clip);
        // Waits at most 500 times 10 ms, 5 seconds, for 0.3 seconds of sound.
        for (int wait = 0; Mix_Playing(-1) > 0 && wait < 500; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    std::ifstream in(stream, std::ios::binary);
    std::vector<float> samples;
    for (float x = 0.0f; in.read(reinterpret_cast<char*>(&x), sizeof x);) {
        samples.push_back(x);
    }
    float peak = 0.0f;
    for (float x : samples) {
        peak = std::max(peak, std::abs(x));
    }
    // The four tones add up to 2.8 times full scale; the mix bends them to just below it.
    EXPECT_LE(peak, engine::MixLimiter(44100, 2, 1.0f).ceiling());
    EXPECT_LT(peak, 1.0f);
    // The lower bound also fails on an empty stream, whose peak would stay 0.
    EXPECT_GT(peak, 0.5f);
}

} // namespace
