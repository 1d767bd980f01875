#include "engine/platform/SdlMixerAudioPlayer.h"
#include "engine/platform/SmallFile.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <stdexcept>

namespace engine {

namespace {
constexpr int RATE = 44100;
constexpr int OUTPUT_CHANNELS = 2;
// About 23 ms at 44.1 kHz: short enough for a jump to sound with its tap.
constexpr int BUFFER_FRAMES = 1024;

// Runs on the audio thread after the mixer has added up the channels.
void SDLCALL limitMix(void* limiter, Uint8* stream, int bytes) {
    static_assert(sizeof(float) == 4);
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * OUTPUT_CHANNELS);
    static_cast<MixLimiter*>(limiter)->process(reinterpret_cast<float*>(stream), frames);
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::uint64_t seedOfItsOwn() {
    std::random_device device;
    const auto time = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (static_cast<std::uint64_t>(device()) << 32 ^ device()) ^ time;
}
} // namespace

void SdlMixerAudioPlayer::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

SdlMixerAudioPlayer::SdlMixerAudioPlayer() : SdlMixerAudioPlayer(steadySeconds, seedOfItsOwn()) {}

SdlMixerAudioPlayer::SdlMixerAudioPlayer(Clock clock, std::uint64_t seed)
    : clock_(std::move(clock)), rule_(seed) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        deviceError_ = std::string("SDL audio cannot start: ") + SDL_GetError();
        return;
    }
    sdlAudio_ = true;
    // Without the MP3 decoder the device still opens; each MP3 then fails to load with the mixer's reason.
    Mix_Init(MIX_INIT_MP3);
    // SDL converts from floats to whatever the device takes, so the mixer always gets the format asked for.
    if (Mix_OpenAudio(RATE, AUDIO_F32SYS, OUTPUT_CHANNELS, BUFFER_FRAMES) != 0) {
        deviceError_ = std::string("the audio device cannot be opened: ") + Mix_GetError();
        return;
    }
    open_ = true;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && format == AUDIO_F32SYS) {
        floatChannels_ = channels;
    }
    if (floatChannels_ == OUTPUT_CHANNELS) {
        Mix_MasterVolume(MIX_MAX_VOLUME / MIX_HEADROOM);
        limiter_ = std::make_unique<MixLimiter>(frequency, channels,
                                                static_cast<float>(MIX_HEADROOM) *
                                                    std::pow(10.0f, MixLimiter::MASTER_GAIN_DB / 20.0f));
        Mix_SetPostMix(limitMix, limiter_.get());
    }
    // (Were the mix ever in another format, the channels would play at their own level, unlimited.)
    channels_ = Mix_AllocateChannels(START_CHANNELS);
    Mix_ReserveChannels(1);
}

SdlMixerAudioPlayer::~SdlMixerAudioPlayer() {
    if (open_) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        startCopies_.clear();
        chunks_.clear();
        Mix_CloseAudio();
    }
    if (sdlAudio_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

AudioPlayer::Loaded SdlMixerAudioPlayer::load(const std::string& path) {
    if (!open_) {
        return {std::nullopt, "no audio device"};
    }
    // Only a regular file of a clip's size is read (a link to a device or a FIFO would never end).
    const SmallFile::Read file = SmallFile::read(path, SmallFile::SOUND_CLIP_LIMIT);
    if (!file.ok()) {
        return {std::nullopt, file.error};
    }
    SDL_RWops* bytes = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    if (bytes == nullptr) {
        return {std::nullopt, SDL_GetError()};
    }
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(Mix_LoadWAV_RW(bytes, 1));
    if (!chunk) {
        return {std::nullopt, Mix_GetError()};
    }
    if (chunk->alen == 0) {
        return {std::nullopt, "the file holds no sound"};
    }
    chunks_.push_back(std::move(chunk));
    return {Clip{chunks_.size() - 1}, {}};
}

Mix_Chunk* SdlMixerAudioPlayer::chunkFor(Clip clip) const {
    if (clip.index >= chunks_.size()) {
        throw std::out_of_range("no such clip in this player");
    }
    return chunks_[clip.index].get();
}

void SdlMixerAudioPlayer::play(Clip clip) {
    start(clip, -1);
}

void SdlMixerAudioPlayer::playReserved(Clip clip) {
    start(clip, RESERVED_CHANNEL);
}

void SdlMixerAudioPlayer::start(Clip clip, int channel) {
    Mix_Chunk* loaded = chunkFor(clip);
    const std::optional<MixStartRule::Start> how = rule_.start(clip.index, clock_());
    if (!how) {
        return;
    }
    if (channel == RESERVED_CHANNEL) {
        Mix_HaltChannel(RESERVED_CHANNEL);
    }
    // The copies of the starts that have ended go first, the one just cut off in the reserved channel too.
    releaseEndedCopies();
    std::optional<StartCopy> copy = copyFor(*loaded, *how);
    Mix_Chunk* chunk = copy ? copy->chunk.get() : loaded;
    int playing = Mix_PlayChannel(channel, chunk, 0);
    while (playing == -1 && channel == -1 && channels_ < MAX_CHANNELS) {
        channels_ = Mix_AllocateChannels(std::min(channels_ * 2, MAX_CHANNELS));
        playing = Mix_PlayChannel(-1, chunk, 0);
    }
    if (copy && playing != -1) {
        copy->channel = playing;
        startCopyBytes_ += copy->samples.size() * sizeof(float);
        peakStartCopyBytes_ = std::max(peakStartCopyBytes_, startCopyBytes_);
        startCopies_.push_back(std::move(*copy));
    }
}

std::optional<SdlMixerAudioPlayer::StartCopy>
SdlMixerAudioPlayer::copyFor(const Mix_Chunk& clip, const MixStartRule::Start& how) const {
    if (floatChannels_ <= 0) {
        return std::nullopt;
    }
    StartCopy copy;
    const std::size_t frames = clip.alen / (sizeof(float) * static_cast<std::size_t>(floatChannels_));
    copy.samples = resampledCopy(reinterpret_cast<const float*>(clip.abuf), frames, floatChannels_, how.pitch,
                                 static_cast<float>(how.gain));
    // The mixer plays the copy's floats in place and never frees them (the copy does).
    copy.chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(copy.samples.data()),
                                       static_cast<Uint32>(copy.samples.size() * sizeof(float))));
    if (!copy.chunk) {
        return std::nullopt;
    }
    return copy;
}

void SdlMixerAudioPlayer::releaseEndedCopies() {
    // Only this thread starts channels, so a copy whose channel has stopped playing it stays unplayed;
    // freeing its chunk also halts any channel that still held it.
    std::erase_if(startCopies_, [this](const StartCopy& copy) {
        const bool ended = Mix_Playing(copy.channel) == 0 || Mix_GetChunk(copy.channel) != copy.chunk.get();
        if (ended) {
            startCopyBytes_ -= copy.samples.size() * sizeof(float);
        }
        return ended;
    });
}

std::size_t SdlMixerAudioPlayer::clipBytes() const {
    std::size_t bytes = 0;
    for (const auto& chunk : chunks_) {
        bytes += chunk->alen;
    }
    return bytes;
}

double SdlMixerAudioPlayer::clipSeconds(Clip clip) const {
    const Mix_Chunk* chunk = chunkFor(clip);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) {
        return 0.0;
    }
    const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return static_cast<double>(chunk->alen) / (static_cast<double>(bytesPerFrame) * frequency);
}

} // namespace engine
