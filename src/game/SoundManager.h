#pragma once

#include "engine/core/Log.h"
#include "engine/platform/AudioPlayer.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The game's sound player, one for the run: the twelve clips by id, played either freely overlapping or in
// the one shared channel, where a new sound cuts off the previous one, and the mute switch. A clip that
// cannot be loaded stays silent; without an audio device every sound is silent.
class SoundManager {
public:
    static constexpr const char* SOUND_ID_COINS_COLLECTED = "SOUND_ID_COINS_COLLECTED";
    static constexpr const char* SOUND_ID_GRAPES_COLLECTED = "SOUND_ID_GRAPES_COLLECTED";
    static constexpr const char* SOUND_ID_BUY_POTION = "SOUND_ID_BUY_POTION";
    static constexpr const char* SOUND_ID_FREEZ = "SOUND_ID_FREEZ";
    static constexpr const char* SOUND_ID_HAMMER = "SOUND_ID_HAMMER";
    static constexpr const char* SOUND_ID_DIG = "SOUND_ID_DIG";
    static constexpr const char* SOUND_ID_LEVEL_UP = "SOUND_ID_LEVEL_UP";
    static constexpr const char* SOUND_ID_JUMP_SFX_1 = "SOUND_ID_JUMP_SFX_1";
    static constexpr const char* SOUND_ID_JUMP_SFX_2 = "SOUND_ID_JUMP_SFX_2";
    static constexpr const char* SOUND_ID_JUMP_SFX_3 = "SOUND_ID_JUMP_SFX_3";
    static constexpr const char* SOUND_ID_JUMP_SFX_4 = "SOUND_ID_JUMP_SFX_4";
    static constexpr const char* SOUND_ID_JUMP_SFX_5 = "SOUND_ID_JUMP_SFX_5";

    // A sound id and its file, relative to the game's data folder.
    struct Sound {
        const char* id;
        const char* path;
    };
    static constexpr std::size_t SOUND_COUNT = 12;
    // Every sound of the game, in the order they are registered.
    static const std::array<Sound, SOUND_COUNT>& sounds();

    // The one player, created on first use.
    static SoundManager& getInstance();
    // Drops the player so that a test can start afresh; the program never calls it.
    static void resetInstance();
    // Fails with "Use getInstance." unless called by getInstance().
    SoundManager();

    // Sets the player up and registers the twelve sounds in order. `player` may be null (a run without
    // sound); it and `log` must outlive the player's use. Without a device one diagnostic says so. Paths are
    // taken from `baseFolder` (the game's data folder); none: the data folder was not found (which has been
    // said already), so every sound stays silent without a word per clip. Calling it again starts over.
    void start(engine::AudioPlayer* player, engine::Log& log, std::optional<std::string> baseFolder);

    // Loads the file at the path (relative to the base folder) and enters it under that path; a file that
    // cannot be loaded gives one diagnostic naming it and stays silent. Fails with std::logic_error before
    // start().
    void registerSound(const std::string& soundPath);

    void setMuteStatus(bool value) { muted_ = value; }
    bool isMuted() const { return muted_; }

    // Unless muted, starts the sound alongside whatever plays. Throws std::invalid_argument for an id that is
    // not one of the game's.
    void playSound(std::string_view soundId);
    // Unless muted, stops the sound in the shared channel and starts this one there. Throws
    // std::invalid_argument for an id that is not one of the game's.
    void playSoundInChannel(std::string_view soundId);

    // Whether the sound registered under the path was loaded and can be heard.
    bool isLoaded(std::string_view soundPath) const;

private:
    std::optional<engine::AudioPlayer::Clip> clipFor(std::string_view soundId) const;

    bool started_ = false;
    engine::AudioPlayer* player_ = nullptr;
    engine::Log* log_ = nullptr;
    std::optional<std::string> baseFolder_;
    bool muted_ = false;
    std::map<std::string, std::optional<engine::AudioPlayer::Clip>, std::less<>> table_;
};

} // namespace game
