#pragma once

#include "engine/platform/AudioPlayer.h"
#include "engine/platform/MixLimiter.h"
#include "engine/platform/MixStartRule.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct Mix_Chunk;

namespace engine {

// Sound through SDL_mixer on the default output device: clips of any format the mixer decodes (MP3 among
// them), 32 mixing channels to start with, of which channel 0 is the reserved one. When every free channel
// is busy the player adds channels (up to 256) rather than drop a sound. When the device cannot be opened the
// player stays silent and says why. SDL_mixer has one device per process: make one player at a time.
//
// The mix is made in 32-bit floats. The mixer adds the channels with a clamp at full scale, so each channel
// goes in at 1/MIX_HEADROOM of its level (far more sounds than a game starts at once add up without
// reaching the clamp); after the mix a `MixLimiter` gives the level back with the master gain and bends the
// peaks of a crowded mix softly below full scale.
//
// Clips start by the `MixStartRule`: the same clip started again within 60 ms of its last start is left
// out, and every start plays at its own pitch and gain (within 5 %). SDL_mixer has no pitch per channel, so
// each start plays a copy of the clip resampled and scaled for it, made when it starts and let go once it
// has ended (at the next start, or with the player): only the clips heard at the moment are held twice.
class SdlMixerAudioPlayer : public AudioPlayer {
public:
    // Seconds on a clock that does not go back: when clips start, for the rule.
    using Clock = std::function<double()>;

    static constexpr int START_CHANNELS = 32;
    static constexpr int MAX_CHANNELS = 256;
    static constexpr int RESERVED_CHANNEL = 0;
    // How much the channels are turned down inside the mixer (a power of two, so no precision is lost).
    static constexpr int MIX_HEADROOM = 32;

    // The program's player: the steady clock, and a seed of its own for the variation of the starts.
    SdlMixerAudioPlayer();
    SdlMixerAudioPlayer(Clock clock, std::uint64_t seed);
    ~SdlMixerAudioPlayer() override;
    SdlMixerAudioPlayer(const SdlMixerAudioPlayer&) = delete;
    SdlMixerAudioPlayer& operator=(const SdlMixerAudioPlayer&) = delete;

    bool hasDevice() const override { return open_; }
    std::string deviceError() const override { return deviceError_; }
    Loaded load(const std::string& path) override;
    void play(Clip clip) override;
    void playReserved(Clip clip) override;

    // Seconds of sound in a loaded clip, at the device's rate.
    double clipSeconds(Clip clip) const;
    // Mixing channels allocated now, the reserved one included.
    int channelCount() const { return channels_; }
    // Bytes of the loaded clips' sound, as the mixer holds it (32-bit float frames at the device's rate).
    std::size_t clipBytes() const;
    // Bytes of the resampled copies held now for the starts, and the most held at once so far.
    std::size_t startCopyBytes() const { return startCopyBytes_; }
    std::size_t peakStartCopyBytes() const { return peakStartCopyBytes_; }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    // One start's own copy of its clip, on the channel it was started on.
    struct StartCopy {
        std::vector<float> samples;
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
        int channel = -1;
    };
    Mix_Chunk* chunkFor(Clip clip) const;
    // Starts the clip on `channel` (-1: any free one, adding channels when all are busy) by the start rule.
    void start(Clip clip, int channel);
    // The clip's copy at one start's pitch and gain; none when the mix is not made of float frames (then
    // the clip plays as loaded).
    std::optional<StartCopy> copyFor(const Mix_Chunk& clip, const MixStartRule::Start& how) const;
    // Lets go of the copies whose playback has ended.
    void releaseEndedCopies();

    bool sdlAudio_ = false;
    bool open_ = false;
    std::string deviceError_;
    int channels_ = 0;
    std::vector<std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
    Clock clock_;
    MixStartRule rule_;
    // The mix's frames are floats with this many channels; 0 when they are not (then clips play as loaded).
    int floatChannels_ = 0;
    std::vector<StartCopy> startCopies_;
    std::size_t startCopyBytes_ = 0;
    std::size_t peakStartCopyBytes_ = 0;
    // Used only on the audio thread, from the moment the post-mix is installed until it is removed.
    std::unique_ptr<MixLimiter> limiter_;
};

} // namespace engine
