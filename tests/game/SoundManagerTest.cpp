#include "game/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/platform/RecordingAudioPlayer.h"
#include "engine/platform/SdlMixerAudioPlayer.h"

#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using engine::RecordingAudioPlayer;
using game::SoundManager;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Channel = RecordingAudioPlayer::Channel;

namespace {

// The game's sounds: id and file, in the order they are registered.
const std::vector<std::pair<std::string, std::string>> GAME_SOUNDS = {
    {"SOUND_ID_COINS_COLLECTED", "sounds/CoinCollected.mp3"},
    {"SOUND_ID_GRAPES_COLLECTED", "sounds/Grapes_Collected_SFX.mp3"},
    {"SOUND_ID_BUY_POTION", "sounds/Buy_Potion_SFX.mp3"},
    {"SOUND_ID_FREEZ", "sounds/FreezSound.mp3"},
    {"SOUND_ID_HAMMER", "sounds/HammerSound.mp3"},
    {"SOUND_ID_DIG", "sounds/Dig_SFX.mp3"},
    {"SOUND_ID_LEVEL_UP", "sounds/Level_UP_SFX.mp3"},
    {"SOUND_ID_JUMP_SFX_1", "sounds/jumpsounds/Jump_SFX_1.mp3"},
    {"SOUND_ID_JUMP_SFX_2", "sounds/jumpsounds/Jump_SFX_2.mp3"},
    {"SOUND_ID_JUMP_SFX_3", "sounds/jumpsounds/Jump_SFX_3.mp3"},
    {"SOUND_ID_JUMP_SFX_4", "sounds/jumpsounds/Jump_SFX_4.mp3"},
    {"SOUND_ID_JUMP_SFX_5", "sounds/jumpsounds/Jump_SFX_5.mp3"},
};

// What the player sees: the data folder "/game", a slash, and the path the sound is registered
// under.
const std::string COIN = "/game/sounds/CoinCollected.mp3";
const std::string GRAPE = "/game/sounds/Grapes_Collected_SFX.mp3";
const std::string HAMMER = "/game/sounds/HammerSound.mp3";

class SoundManagerTest : public ::testing::Test {
protected:
    // The manager outlives a single test, so it is reset before each one to drop the mute state
    // and loaded sounds of the last.
    SoundManagerTest() {
        log.setKeepLines(true);
        SoundManager::resetInstance();
    }
    // The destructor body runs before the members are destroyed, so the manager is gone before the
    // player it was started with.
    ~SoundManagerTest() override { SoundManager::resetInstance(); }

    // May be called again within a test: the same manager is then started on another player.
    SoundManager& startWith(engine::AudioPlayer* audio) {
        SoundManager& sounds = SoundManager::getInstance();
        sounds.start(audio, log, "/game");
        return sounds;
    }
    std::vector<std::string> diagnostics() const {
        std::vector<std::string> found;
        for (const std::string& line : log.lines()) {
            if (line.find(" diagnostic ") != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }

    engine::Log log;
    RecordingAudioPlayer player;
};

TEST_F(SoundManagerTest, LoadsTheTwelveFilesInOrderAndPlaysEachIdsOwnFile) {
    SoundManager& sounds = startWith(&player);
    std::vector<std::string> expected;
    for (const auto& [id, path] : GAME_SOUNDS) {
        expected.push_back("/game/" + path);
    }
    // Comparing whole lists checks number, order and folder together: a missing, repeated or
    // swapped file fails.
    EXPECT_EQ(player.loads(), expected);
    EXPECT_TRUE(diagnostics().empty());
    EXPECT_FALSE(sounds.isMuted());
    for (const auto& [id, path] : GAME_SOUNDS) {
        sounds.playSound(id);
        // Only the newest playback is compared, since the earlier ones stay in the record. The
        // reserved channel needs no stop between rounds, because each new sound takes it over.
        EXPECT_EQ(player.playbacks().back(), (RecordingAudioPlayer::Playback{"/game/" + path, Channel::Free}))
            << id;
        sounds.playSoundInChannel(id);
        EXPECT_EQ(player.reserved(), "/game/" + path) << id;
    }
}

TEST_F(SoundManagerTest, WithoutADataFolderEverySoundIsSilentWithoutAWordPerClip) {
    SoundManager& sounds = SoundManager::getInstance();
    // The player works here and only the folder is missing. That counts as a silent run, not as an
    // error, so nothing is loaded and no diagnostic is written.
    sounds.start(&player, log, std::nullopt);
    EXPECT_TRUE(player.loads().empty());
    EXPECT_TRUE(diagnostics().empty());
    sounds.playSound(SoundManager::SOUND_ID_COINS_COLLECTED);
    sounds.playSoundInChannel(SoundManager::SOUND_ID_DIG);
    EXPECT_TRUE(player.playbacks().empty());
    EXPECT_FALSE(sounds.isLoaded("sounds/CoinCollected.mp3"));
}

TEST_F(SoundManagerTest, CoinsOverlapFreely) {
    SoundManager& sounds = startWith(&player);
    sounds.playSound(SoundManager::SOUND_ID_COINS_COLLECTED);
    sounds.playSound(SoundManager::SOUND_ID_COINS_COLLECTED);
    // The same file appears twice because the second coin gets a channel of its own instead of
    // restarting the first.
    EXPECT_THAT(player.playing(), ElementsAre(COIN, COIN));
    EXPECT_TRUE(player.cutOff().empty());
}

TEST_F(SoundManagerTest, ANewSoundInTheSharedChannelCutsOffThePreviousOne) {
    struct Case {
        const char* first;
        const char* second;
        std::string firstFile;
        std::string secondFile;
    };
    // The first case plays the same sound twice and shows that it cuts itself off; the other two
    // show that the order of two different sounds makes no difference.
    const Case cases[] = {
        {SoundManager::SOUND_ID_GRAPES_COLLECTED, SoundManager::SOUND_ID_GRAPES_COLLECTED, GRAPE, GRAPE},
        {SoundManager::SOUND_ID_HAMMER, SoundManager::SOUND_ID_GRAPES_COLLECTED, HAMMER, GRAPE},
        {SoundManager::SOUND_ID_GRAPES_COLLECTED, SoundManager::SOUND_ID_HAMMER, GRAPE, HAMMER},
    };
    for (const Case& c : cases) {
        // A new player for each case starts with empty records, so the lists below hold only that
        // case's sounds.
        RecordingAudioPlayer audio;
        SoundManager& sounds = startWith(&audio);
        // The coin runs in a free channel and must survive both calls below, which shows that only
        // the shared channel is cut off.
        sounds.playSound(SoundManager::SOUND_ID_COINS_COLLECTED);
        sounds.playSoundInChannel(c.first);
        sounds.playSoundInChannel(c.second);
        EXPECT_THAT(audio.cutOff(), ElementsAre(c.firstFile)) << c.first << " then " << c.second;
        EXPECT_THAT(audio.playing(), ElementsAre(COIN, c.secondFile)) << c.first << " then " << c.second;
    }
}

TEST_F(SoundManagerTest, WhileMutedNothingStartsAndUnmutingReplaysNothing) {
    SoundManager& sounds = startWith(&player);
    // Started before muting, so the test can tell stopping a running sound from refusing a new
    // one.
    sounds.playSoundInChannel(SoundManager::SOUND_ID_HAMMER);
    sounds.setMuteStatus(true);
    EXPECT_TRUE(sounds.isMuted());
    for (const auto& [id, path] : GAME_SOUNDS) {
        sounds.playSound(id);
        sounds.playSoundInChannel(id);
    }
    // The hammer that was already sounding goes on to its end.
    EXPECT_THAT(player.playbacks(), ElementsAre(RecordingAudioPlayer::Playback{HAMMER, Channel::Reserved}));
    EXPECT_EQ(player.reserved(), HAMMER);

    sounds.setMuteStatus(false);
    // Still the hammer alone: the 24 calls made while muted (12 sounds, two ways each) were
    // dropped, not queued.
    EXPECT_EQ(player.playbacks().size(), 1u);
    sounds.playSound(SoundManager::SOUND_ID_COINS_COLLECTED);
    // The free channels are listed before the reserved one, so the coin comes first although the
    // hammer started earlier.
    EXPECT_THAT(player.playing(), ElementsAre(COIN, HAMMER));
}

TEST_F(SoundManagerTest, AFileThatCannotBeLoadedStaysSilentAndIsNamedOnce) {
    // The failure has to be arranged before the start, because that is when the files are loaded.
    player.failLoading("/game/sounds/Dig_SFX.mp3", "not an MP3 stream");
    SoundManager& sounds = startWith(&player);
    EXPECT_THAT(
        diagnostics(),
        ElementsAre(HasSubstr("diagnostic sound sounds/Dig_SFX.mp3 cannot be loaded: not an MP3 stream")));
    EXPECT_FALSE(sounds.isLoaded("sounds/Dig_SFX.mp3"));
    EXPECT_TRUE(sounds.isLoaded("sounds/HammerSound.mp3"));

    sounds.playSound(SoundManager::SOUND_ID_DIG);
    sounds.playSoundInChannel(SoundManager::SOUND_ID_DIG);
    sounds.playSound(SoundManager::SOUND_ID_DIG);
    EXPECT_TRUE(player.playbacks().empty());
    // One bad file must not silence the others, in either kind of channel.
    sounds.playSound(SoundManager::SOUND_ID_COINS_COLLECTED);
    sounds.playSoundInChannel(SoundManager::SOUND_ID_HAMMER);
    EXPECT_THAT(player.playing(), ElementsAre(COIN, HAMMER));
    // The three attempts to play the missing clip added nothing: the one line dates from loading.
    EXPECT_EQ(diagnostics().size(), 1u);
}

TEST_F(SoundManagerTest, WithoutADeviceOneDiagnosticAndEverySoundIsSilent) {
    RecordingAudioPlayer withoutDevice(false);
    // A player without a device and no player at all must behave alike. The casts give both list
    // entries the same type.
    for (engine::AudioPlayer* audio :
         {static_cast<engine::AudioPlayer*>(&withoutDevice), static_cast<engine::AudioPlayer*>(nullptr)}) {
        // A log for each round, so that exactly one line can be demanded of each.
        engine::Log runLog;
        runLog.setKeepLines(true);
        SoundManager::resetInstance();
        SoundManager& sounds = SoundManager::getInstance();
        sounds.start(audio, runLog, "/game/");
        for (const auto& [id, path] : GAME_SOUNDS) {
            sounds.playSound(id);
            sounds.playSoundInChannel(id);
            EXPECT_FALSE(sounds.isLoaded(path));
        }
        ASSERT_EQ(runLog.lines().size(), 1u);
        EXPECT_THAT(runLog.lines()[0], HasSubstr("diagnostic sound: no audio device"));
    }
    EXPECT_TRUE(withoutDevice.loads().empty());
    EXPECT_TRUE(withoutDevice.playbacks().empty());
}

TEST_F(SoundManagerTest, ASecondConstructionFails) {
    // Makes sure an instance exists, so the object in the try block is certainly a second one.
    SoundManager::getInstance();
    try {
        SoundManager second;
        // FAIL records the failure and returns without throwing, so the catch below cannot swallow
        // it.
        FAIL() << "a second player was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Use getInstance.");
    }
    EXPECT_EQ(&SoundManager::getInstance(), &SoundManager::getInstance());
}

TEST_F(SoundManagerTest, MisuseIsAProgrammingError) {
    SoundManager& sounds = SoundManager::getInstance();
    // Before start-up the sounds are silent, but registering one is a mistake.
    sounds.playSound(SoundManager::SOUND_ID_COINS_COLLECTED);
    EXPECT_THROW(sounds.registerSound("sounds/CoinCollected.mp3"), std::logic_error);
    startWith(&player);
    // Muted on purpose: an unknown id has to throw even when no sound would be played, so a wrong
    // id is noticed with the sound off too.
    sounds.setMuteStatus(true);
    // A near miss, an empty id and a file path. Sounds are played by id only, while registerSound
    // and isLoaded take the path.
    for (const char* id : {"SOUND_ID_COIN", "", "sounds/CoinCollected.mp3"}) {
        EXPECT_THROW(sounds.playSound(id), std::invalid_argument) << id;
        EXPECT_THROW(sounds.playSoundInChannel(id), std::invalid_argument) << id;
    }
}

// The committed clips, decoded and played by SDL_mixer on its dummy driver.
TEST(SoundManagerWithSdlMixer, LoadsAndPlaysTheCommittedClips) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log log;
    log.setKeepLines(true);
    SoundManager::resetInstance();
    {
        // Every start a second after the one before on the player's clock, so that the mixer's start rule
        // (the same clip again within 60 ms is left out) lets each one through.
        double now = 0.0;
        engine::SdlMixerAudioPlayer mixer([&now] { return now += 1.0; }, 1);
        ASSERT_TRUE(mixer.hasDevice()) << mixer.deviceError();
        SoundManager& sounds = SoundManager::getInstance();
        sounds.start(&mixer, log, TN_SOUNDS_SOURCE_FOLDER);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        for (const auto& [id, path] : GAME_SOUNDS) {
            EXPECT_TRUE(sounds.isLoaded(path)) << path;
            sounds.playSound(id);
        }
        EXPECT_EQ(Mix_Playing(-1), static_cast<int>(GAME_SOUNDS.size()));
        EXPECT_EQ(Mix_Playing(engine::SdlMixerAudioPlayer::RESERVED_CHANNEL), 0);
        sounds.playSoundInChannel(SoundManager::SOUND_ID_GRAPES_COLLECTED);
        sounds.playSoundInChannel(SoundManager::SOUND_ID_HAMMER);
        EXPECT_EQ(Mix_Playing(engine::SdlMixerAudioPlayer::RESERVED_CHANNEL), 1);

        // Each clip on its own: short (the coin about 0.3 s, none over a second).
        for (const auto& [id, path] : GAME_SOUNDS) {
            const auto loaded = mixer.load(std::string(TN_SOUNDS_SOURCE_FOLDER) + path);
            ASSERT_TRUE(loaded.clip) << path << ": " << loaded.error;
            const double seconds = mixer.clipSeconds(*loaded.clip);
            EXPECT_GT(seconds, 0.1) << path;
            EXPECT_LE(seconds, 1.0) << path;
            if (id == SoundManager::SOUND_ID_COINS_COLLECTED) {
                EXPECT_NEAR(seconds, 0.3, 0.05);
            }
        }
        SoundManager::resetInstance();
    }
}

} // namespace
