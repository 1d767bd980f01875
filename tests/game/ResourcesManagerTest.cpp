#include "game/GameFixture.h"

#include "engine/platform/RecordingAudioPlayer.h"
#include "game/SoundManager.h"
#include "game/mediators/ResourcesManagerMediator.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <limits>

using namespace game;
using ::testing::ElementsAre;
using Channel = engine::RecordingAudioPlayer::Channel;

namespace {

constexpr double MINUTE = 60000;
constexpr std::int32_t MAX_INT = std::numeric_limits<std::int32_t>::max();

const std::string COIN_SOUND = "sounds/CoinCollected.mp3";
const std::string GRAPES_SOUND = "sounds/Grapes_Collected_SFX.mp3";
const std::string POTION_SOUND = "sounds/Buy_Potion_SFX.mp3";

// One timed potion: the notification that applies it and its two fields.
struct PotionCase {
    const char* notification;
    bool (GameData::*isActive)() const;
    double (GameData::*endDate)() const;
    void (GameData::*setEndDate)(double);
};

const PotionCase POTIONS[] = {
    {ApplicationFacade::APPLAY_RED_POTION, &GameData::potionDamageIsActive, &GameData::potionDamageEndDate,
     &GameData::setPotionDamageEndDate},
    {ApplicationFacade::APPLAY_GOLD_POTION, &GameData::potionLootIsActive, &GameData::potionLootEndDate,
     &GameData::setPotionLootEndDate},
    {ApplicationFacade::APPLAY_BLUE_POTION, &GameData::potionFreezIsActive, &GameData::potionFreezEndDate,
     &GameData::setPotionFreezEndDate},
    {ApplicationFacade::APPLAY_GREEN_POTION, &GameData::potionPoisonIsActive, &GameData::potionPoisonEndDate,
     &GameData::setPotionPoisonEndDate},
};

// The real game with a recording audio player, run until the resource manager is registered (the pictures
// are loaded). Records when that happened on the timers' clock and what its notifications were.
class ResourcesManager : public gametest::GameFixture {
protected:
    ResourcesManager() {
        game::SoundManager::resetInstance();
        services.audio = &audio;
    }
    ~ResourcesManager() override { game::SoundManager::resetInstance(); }

    void startGame() {
        auto loaded = spyOn({ApplicationFacade::TEXTURES_LOADED}, "LoadSpy");
        loaded->onNotification = [this](const engine::Notification&) { registeredAtMs = timers.now(); };
        spy = spyOn({ApplicationFacade::UPDATE_RESOURCES_HEADER, ApplicationFacade::SAVE_GOLD_VALUE,
                     ApplicationFacade::SAVE_GRAPES_VALUE, ApplicationFacade::SAVE_CONSUMABLE_ITEMS_DATA});
        spy->onNotification = [this](const engine::Notification& n) {
            if (n.getName() == ApplicationFacade::UPDATE_RESOURCES_HEADER) {
                headerAtMs.push_back(timers.now());
            }
        };
        start();
        stepUntil([&] { return hub().hasMediator(ResourcesManagerMediator::NAME); }, 100);
        ASSERT_TRUE(hub().hasMediator(ResourcesManagerMediator::NAME));
        // Let the start-up posts go by; no tick has come yet.
        step(2);
        clearRecords();
    }
    void clearRecords() {
        spy->received.clear();
        headerAtMs.clear();
        firstNewPlayback = audio.playbacks().size();
    }
    void post(const char* name) { hub().sendNotification(name, std::int32_t{1}); }
    // Playbacks since the last clearRecords(), as (file under the program folder, channel).
    std::vector<std::pair<std::string, Channel>> newPlaybacks() const {
        std::vector<std::pair<std::string, Channel>> found;
        for (std::size_t i = firstNewPlayback; i < audio.playbacks().size(); ++i) {
            const auto& p = audio.playbacks()[i];
            // The data folder's own sounds/ is the last one in the path (the checkout's folders may hold
            // another).
            const std::size_t at = p.path.rfind("/sounds/");
            found.emplace_back(at == std::string::npos ? p.path : p.path.substr(at + 1), p.channel);
        }
        return found;
    }
    // Runs frames until the timers' clock has passed `ms`.
    void stepToMs(double ms) {
        stepUntil([&] { return timers.now() >= ms; }, 100000);
    }

    engine::RecordingAudioPlayer audio;
    std::shared_ptr<gametest::SpyMediator> spy;
    double registeredAtMs = -1;
    std::vector<double> headerAtMs;
    std::size_t firstNewPlayback = 0;
};

TEST_F(ResourcesManager, CoinsGrapesAndJuiceAddWithTheirSoundThenRefreshTheHeaderThenSave) {
    struct Case {
        const char* notification;
        std::int32_t (GameData::*amount)() const;
        void (GameData::*setAmount)(std::int32_t);
        std::int32_t before, after;
        std::string sound;
        Channel channel;
        const char* save;
    };
    const Case cases[] = {
        {ApplicationFacade::ADD_COINS_AMOUNT, &GameData::goldAmount, &GameData::setGoldAmount, 41, 42,
         COIN_SOUND, Channel::Free, ApplicationFacade::SAVE_GOLD_VALUE},
        {ApplicationFacade::ADD_GRAPES_AMOUNT, &GameData::grapesAmount, &GameData::setGrapesAmount, 0, 1,
         GRAPES_SOUND, Channel::Reserved, ApplicationFacade::SAVE_GRAPES_VALUE},
        {ApplicationFacade::APPLAY_JUCE_POTION, &GameData::goldAmount, &GameData::setGoldAmount, 7, 12,
         POTION_SOUND, Channel::Free, ApplicationFacade::SAVE_CONSUMABLE_ITEMS_DATA},
        // The sums stop at the largest amount instead of overflowing.
        {ApplicationFacade::ADD_COINS_AMOUNT, &GameData::goldAmount, &GameData::setGoldAmount, MAX_INT,
         MAX_INT, COIN_SOUND, Channel::Free, ApplicationFacade::SAVE_GOLD_VALUE},
        {ApplicationFacade::ADD_GRAPES_AMOUNT, &GameData::grapesAmount, &GameData::setGrapesAmount, MAX_INT,
         MAX_INT, GRAPES_SOUND, Channel::Reserved, ApplicationFacade::SAVE_GRAPES_VALUE},
        {ApplicationFacade::APPLAY_JUCE_POTION, &GameData::goldAmount, &GameData::setGoldAmount, MAX_INT - 2,
         MAX_INT, POTION_SOUND, Channel::Free, ApplicationFacade::SAVE_CONSUMABLE_ITEMS_DATA},
    };
    startGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.notification << " from " << c.before);
        GameData& data = gameData();
        (data.*c.setAmount)(c.before);
        clearRecords();
        post(c.notification);
        EXPECT_EQ((data.*c.amount)(), c.after);
        EXPECT_THAT(newPlaybacks(), ElementsAre(std::pair{c.sound, c.channel}));
        EXPECT_THAT(spy->received, ElementsAre(ApplicationFacade::UPDATE_RESOURCES_HEADER, c.save));
    }
}

TEST_F(ResourcesManager, EachCoinAndGrapeCountsOnceAndAGrapeCutsOffTheGrapeBeforeIt) {
    startGame();
    post(ApplicationFacade::ADD_GRAPES_AMOUNT);
    post(ApplicationFacade::ADD_COINS_AMOUNT);
    post(ApplicationFacade::ADD_GRAPES_AMOUNT);
    post(ApplicationFacade::ADD_COINS_AMOUNT);
    EXPECT_EQ(gameData().goldAmount(), 2);
    EXPECT_EQ(gameData().grapesAmount(), 2);
    ASSERT_EQ(audio.cutOff().size(), 1u);
    EXPECT_THAT(audio.cutOff()[0], ::testing::EndsWith(GRAPES_SOUND));

    // The coins reach the saved game.
    auto store = stores.open("AppData");
    const auto gold = store->get("gold");
    ASSERT_TRUE(gold && gold->number());
    EXPECT_EQ(*gold->number(), 2);
}

TEST_F(ResourcesManager, APotionRunsTenMinutesFromNowOrTenMoreOnTopOfTheTimeLeft) {
    startGame();
    const double t0 = wallClock.nowMs();
    for (const PotionCase& potion : POTIONS) {
        SCOPED_TRACE(potion.notification);
        wallClock.setNowMs(t0);
        GameData& data = gameData();
        EXPECT_FALSE((data.*potion.isActive)());

        clearRecords();
        post(potion.notification);
        EXPECT_DOUBLE_EQ((data.*potion.endDate)(), t0 + 10 * MINUTE);
        EXPECT_TRUE((data.*potion.isActive)());
        EXPECT_THAT(newPlaybacks(), ElementsAre(std::pair{POTION_SOUND, Channel::Free}));
        EXPECT_THAT(spy->received, ElementsAre(ApplicationFacade::UPDATE_RESOURCES_HEADER,
                                               ApplicationFacade::SAVE_CONSUMABLE_ITEMS_DATA));

        // Seven minutes later, a tick having seen it still running: 3 minutes left plus one potion.
        wallClock.setNowMs(t0 + 7 * MINUTE);
        stepToMs(timers.now() + 1000);
        ASSERT_TRUE((data.*potion.isActive)());
        post(potion.notification);
        EXPECT_DOUBLE_EQ((data.*potion.endDate)(), wallClock.nowMs() + 13 * MINUTE);
        // Without a limit: a third one adds another 10 minutes.
        post(potion.notification);
        EXPECT_DOUBLE_EQ((data.*potion.endDate)(), wallClock.nowMs() + 23 * MINUTE);
    }
}

TEST_F(ResourcesManager, ColoursRunSideBySideEachWithItsOwnSavedEndDate) {
    startGame();
    const double t0 = wallClock.nowMs();
    post(ApplicationFacade::APPLAY_RED_POTION);
    wallClock.advanceMs(2 * MINUTE);
    post(ApplicationFacade::APPLAY_BLUE_POTION);
    const GameData& data = gameData();
    EXPECT_DOUBLE_EQ(data.potionDamageEndDate(), t0 + 10 * MINUTE);
    EXPECT_DOUBLE_EQ(data.potionFreezEndDate(), t0 + 12 * MINUTE);
    EXPECT_FALSE(data.potionLootIsActive());
    EXPECT_FALSE(data.potionPoisonIsActive());
    EXPECT_DOUBLE_EQ(data.potionLootEndDate(), 0); // none saved
    EXPECT_DOUBLE_EQ(data.potionPoisonEndDate(), 0);

    auto store = stores.open("AppData");
    for (const auto& [key, end] : {std::pair{"potionDamageEndDate", t0 + 10 * MINUTE},
                                   std::pair{"potionFreezEndDate", t0 + 12 * MINUTE}}) {
        const auto saved = store->get(key);
        ASSERT_TRUE(saved && saved->number()) << key;
        EXPECT_DOUBLE_EQ(*saved->number(), end) << key;
    }
}

TEST_F(ResourcesManager, RunningFlagsFollowTheClockFromTheFirstTickOnEverySecond) {
    const double now = wallClock.nowMs();
    // A saved game from an earlier run: red runs on, gold ran out while the game was closed, blue ends
    // exactly now, green never ran.
    writeSavedGame({{"potionDamageEndDate", now + 5 * MINUTE},
                    {"potionLootEndDate", now - 1},
                    {"potionFreezEndDate", now}});
    startGame();
    GameData& data = gameData();
    // Until the first tick, a second after registration, every flag stays false.
    while (timers.now() < registeredAtMs + 1000) {
        ASSERT_FALSE(data.potionDamageIsActive()) << timers.now();
        ASSERT_FALSE(data.potionFreezIsActive()) << timers.now();
        step();
    }
    EXPECT_THAT(headerAtMs, ElementsAre(registeredAtMs + 1000));
    EXPECT_TRUE(data.potionDamageIsActive());
    EXPECT_FALSE(data.potionLootIsActive());
    EXPECT_TRUE(data.potionFreezIsActive()); // not later than its end
    EXPECT_FALSE(data.potionPoisonIsActive());

    // Red runs out: the flag drops at the next tick, the end date stays, nothing else happens.
    wallClock.advanceMs(5 * MINUTE + 1);
    clearRecords();
    stepToMs(registeredAtMs + 3000);
    EXPECT_THAT(headerAtMs, ElementsAre(registeredAtMs + 2000, registeredAtMs + 3000));
    EXPECT_THAT(spy->received, ElementsAre(ApplicationFacade::UPDATE_RESOURCES_HEADER,
                                           ApplicationFacade::UPDATE_RESOURCES_HEADER));
    EXPECT_TRUE(newPlaybacks().empty());
    EXPECT_FALSE(data.potionDamageIsActive());
    EXPECT_FALSE(data.potionFreezIsActive());
    EXPECT_DOUBLE_EQ(data.potionDamageEndDate(), now + 5 * MINUTE);
    EXPECT_DOUBLE_EQ(data.potionLootEndDate(), now - 1);
}

TEST_F(ResourcesManager, APotionIsJudgedByItsFlagAsLastSetNotByAFreshReadingOfTheClock) {
    // A saved red potion with 5 minutes left is not running before the first tick, so one bought then starts
    // afresh; once running, a potion whose end passed since the last tick still extends its old end date.
    const double now = wallClock.nowMs();
    writeSavedGame({{"potionDamageEndDate", now + 5 * MINUTE}});
    startGame();
    GameData& data = gameData();
    post(ApplicationFacade::APPLAY_RED_POTION);
    EXPECT_DOUBLE_EQ(data.potionDamageEndDate(), now + 10 * MINUTE);

    wallClock.advanceMs(10 * MINUTE + 500); // ended half a second ago; the flag is still the last one set
    post(ApplicationFacade::APPLAY_RED_POTION);
    EXPECT_DOUBLE_EQ(data.potionDamageEndDate(), now + 20 * MINUTE);

    // A running flag without a usable end date starts the potion from now rather than losing it.
    data.setPotionFreezIsActive(true);
    data.setPotionFreezEndDate(std::numeric_limits<double>::quiet_NaN());
    post(ApplicationFacade::APPLAY_BLUE_POTION);
    EXPECT_DOUBLE_EQ(data.potionFreezEndDate(), wallClock.nowMs() + 10 * MINUTE);
}

} // namespace
