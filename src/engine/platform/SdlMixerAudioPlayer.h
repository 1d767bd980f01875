#pragma once

#include "engine/platform/AudioPlayer.h"

#include <memory>
#include <vector>

struct Mix_Chunk;

namespace engine {

// Sound through SDL_mixer on the default output device: clips of any format the mixer decodes (MP3 among
// them), 32 mixing channels to start with, of which channel 0 is the reserved one. When every free channel
// is busy the player adds channels (up to 256) rather than drop a sound. When the device cannot be opened the
// player stays silent and says why. SDL_mixer has one device per process: make one player at a time.
class SdlMixerAudioPlayer : public AudioPlayer {
public:
    static constexpr int START_CHANNELS = 32;
    static constexpr int MAX_CHANNELS = 256;
    static constexpr int RESERVED_CHANNEL = 0;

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
};

} // namespace engine
