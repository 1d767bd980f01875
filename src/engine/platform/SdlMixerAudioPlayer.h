#pragma once

#include "engine/platform/AudioPlayer.h"
#include "engine/platform/MixLimiter.h"

#include <memory>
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
class SdlMixerAudioPlayer : public AudioPlayer {
public:
    static constexpr int START_CHANNELS = 32;
    static constexpr int MAX_CHANNELS = 256;
    static constexpr int RESERVED_CHANNEL = 0;
    // How much the channels are turned down inside the mixer (a power of two, so no precision is lost).
    static constexpr int MIX_HEADROOM = 32;

    SdlMixerAudioPlayer();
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

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    Mix_Chunk* chunkFor(Clip clip) const;

    bool sdlAudio_ = false;
    bool open_ = false;
    std::string deviceError_;
    int channels_ = 0;
    std::vector<std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
    // Used only on the audio thread, from the moment the post-mix is installed until it is removed.
    std::unique_ptr<MixLimiter> limiter_;
};

} // namespace engine
