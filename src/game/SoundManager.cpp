/*
 * Loads the clips from a fixed table and plays them by id. start() must come first: it settles the
 * player and base folder, then passes each path to registerSound(), which fills table_. Playing
 * goes from id to path in SOUNDS and from path to clip in table_, and an empty entry there means
 * silence.
 */
#include "game/SoundManager.h"

#include <memory>
#include <stdexcept>

namespace game {

namespace {

std::unique_ptr<SoundManager>& instanceSlot() {
    static std::unique_ptr<SoundManager> instance;
    return instance;
}

// True only while getInstance() builds the player; the constructor is public for std::make_unique
// and uses this flag to refuse other callers.
bool constructing = false;

constexpr std::array<SoundManager::Sound, SoundManager::SOUND_COUNT> SOUNDS = {{
    {SoundManager::SOUND_ID_COINS_COLLECTED, "sounds/CoinCollected.mp3"},
    {SoundManager::SOUND_ID_GRAPES_COLLECTED, "sounds/Grapes_Collected_SFX.mp3"},
    {SoundManager::SOUND_ID_BUY_POTION, "sounds/Buy_Potion_SFX.mp3"},
    {SoundManager::SOUND_ID_FREEZ, "sounds/FreezSound.mp3"},
    {SoundManager::SOUND_ID_HAMMER, "sounds/HammerSound.mp3"},
    {SoundManager::SOUND_ID_DIG, "sounds/Dig_SFX.mp3"},
    {SoundManager::SOUND_ID_LEVEL_UP, "sounds/Level_UP_SFX.mp3"},
    {SoundManager::SOUND_ID_JUMP_SFX_1, "sounds/jumpsounds/Jump_SFX_1.mp3"},
    {SoundManager::SOUND_ID_JUMP_SFX_2, "sounds/jumpsounds/Jump_SFX_2.mp3"},
    {SoundManager::SOUND_ID_JUMP_SFX_3, "sounds/jumpsounds/Jump_SFX_3.mp3"},
    {SoundManager::SOUND_ID_JUMP_SFX_4, "sounds/jumpsounds/Jump_SFX_4.mp3"},
    {SoundManager::SOUND_ID_JUMP_SFX_5, "sounds/jumpsounds/Jump_SFX_5.mp3"},
}};

// Adds a slash only where one is needed: "data" and "sounds/Dig_SFX.mp3" give
// "data/sounds/Dig_SFX.mp3", while an empty folder leaves the path unchanged instead of making it
// absolute.
std::string joinPath(const std::string& folder, const std::string& path) {
    if (folder.empty() || folder.back() == '/') {
        return folder + path;
    }
    return folder + '/' + path;
}

} // namespace

const std::array<SoundManager::Sound, SoundManager::SOUND_COUNT>& SoundManager::sounds() {
    return SOUNDS;
}

SoundManager& SoundManager::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        constructing = true;
        slot = std::make_unique<SoundManager>();
        constructing = false;
    }
    return *slot;
}

void SoundManager::resetInstance() {
    instanceSlot().reset();
}

SoundManager::SoundManager() {
    if (!constructing) {
        throw std::logic_error("Use getInstance.");
    }
}

void SoundManager::start(engine::AudioPlayer* player, engine::Log& log,
                         std::optional<std::string> baseFolder) {
    // Set before the loop below, because registerSound() throws without it. The mute switch is
    // left as it was, even on a second start.
    started_ = true;
    log_ = &log;
    baseFolder_ = std::move(baseFolder);
    table_.clear();
    player_ = player;
    if (player_ == nullptr) {
        log.expectedDiagnostic("sound: no audio device in this run; every sound is silent");
    } else if (!player_->hasDevice()) {
        log.diagnostic("sound: no audio device (" + player_->deviceError() + "); every sound is silent");
        // Forgetting a player without a device lets the later null checks cover both silent cases.
        player_ = nullptr;
    }
    for (const Sound& sound : SOUNDS) {
        registerSound(sound.path);
    }
}

void SoundManager::registerSound(const std::string& soundPath) {
    if (!started_) {
        throw std::logic_error("the sound player registers sounds only after start()");
    }
    std::optional<engine::AudioPlayer::Clip>& entry = table_[soundPath];
    // Emptied first, so registering a path again cannot keep its old clip when loading is skipped
    // or fails.
    entry.reset();
    if (player_ == nullptr || !baseFolder_) {
        return;
    }
    engine::AudioPlayer::Loaded loaded = player_->load(joinPath(*baseFolder_, soundPath));
    if (!loaded.clip) {
        log_->diagnostic("sound " + soundPath + " cannot be loaded: " + loaded.error);
    }
    entry = loaded.clip;
}

// A known id whose path has no entry yet, as before start(), gives no clip; only an id missing
// from SOUNDS throws.
std::optional<engine::AudioPlayer::Clip> SoundManager::clipFor(std::string_view soundId) const {
    for (const Sound& sound : SOUNDS) {
        if (soundId == sound.id) {
            const auto entry = table_.find(std::string_view(sound.path));
            return entry != table_.end() ? entry->second : std::nullopt;
        }
    }
    throw std::invalid_argument("unknown sound id " + std::string(soundId));
}

void SoundManager::playSound(std::string_view soundId) {
    // Looked up before the mute check, so an unknown id throws even when nothing would be heard.
    const std::optional<engine::AudioPlayer::Clip> clip = clipFor(soundId);
    if (muted_ || player_ == nullptr || !clip) {
        return;
    }
    player_->play(*clip);
}

void SoundManager::playSoundInChannel(std::string_view soundId) {
    const std::optional<engine::AudioPlayer::Clip> clip = clipFor(soundId);
    if (muted_ || player_ == nullptr || !clip) {
        return;
    }
    player_->playReserved(*clip);
}

bool SoundManager::isLoaded(std::string_view soundPath) const {
    const auto entry = table_.find(soundPath);
    return entry != table_.end() && entry->second.has_value();
}

} // namespace game
