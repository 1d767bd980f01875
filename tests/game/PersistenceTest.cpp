/*
 * Tests how the saved game is loaded, repaired and written, comparing the game state with what a
 * separate connection reads from the store. The key tables pair a stored key with the notification
 * that writes it and with its accessors in GameData, so that tests can loop over fields. The usual
 * path is to wipe the folder, perhaps write a saved game, boot a new hub that loads it, and then
 * compare. A restart is a second boot without a wipe. Order matters: the hub is closed before its
 * folder is deleted, and a prepared save must exist before the load.
 */
#include "game/GameFixture.h"

#include "game/mediators/PersistenceManagerMediator.h"
#include "game/model/SkinUtil.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>

using engine::StoreValue;
using game::ApplicationFacade;
using game::GameData;
using ::testing::ElementsAre;

namespace {

constexpr double NOW = 1.8e12; // the fixture's wall clock
const double NaN = std::numeric_limits<double>::quiet_NaN();

// One integer field of the saved game: its key, the notification that writes it, and the field.
struct IntegerKey {
    const char* key;
    // Several keys can share one notification; they are then written together as a group.
    const char* savedBy;
    // A std::function takes both a plain GameData member and a lambda that reaches into the
    // shuriken or statistic data.
    std::function<std::int32_t(const GameData&)> get;
    std::function<void(GameData&, std::int32_t)> set;
};
// The order of the rows matters: fillEverySavedField() and the restart test number them 1, 2, 3
// and so on. The shuriken levels get 3 to 10, inside the range 0 to 15 that a load holds them to.
// Rows added above them raise these numbers, and a level over 15 would come back changed.
const IntegerKey INTEGER_KEYS[] = {
    {"gold", ApplicationFacade::SAVE_GOLD_VALUE, &GameData::goldAmount, &GameData::setGoldAmount},
    {"grapes", ApplicationFacade::SAVE_GRAPES_VALUE, &GameData::grapesAmount, &GameData::setGrapesAmount},
    {"damage_lvl", ApplicationFacade::SAVE_SHURIKEN_DATA,
     [](const GameData& d) { return d.shurikenData().damage_lvl(); },
     [](GameData& d, std::int32_t v) { d.shurikenData().setDamage_lvl(v); }},
    {"accuracy_lvl", ApplicationFacade::SAVE_SHURIKEN_DATA,
     [](const GameData& d) { return d.shurikenData().accuracy_lvl(); },
     [](GameData& d, std::int32_t v) { d.shurikenData().setAccuracy_lvl(v); }},
    {"critical_chance_lvl", ApplicationFacade::SAVE_SHURIKEN_DATA,
     [](const GameData& d) { return d.shurikenData().critical_chance_lvl(); },
     [](GameData& d, std::int32_t v) { d.shurikenData().setCritical_chance_lvl(v); }},
    {"critical_damage_bonus_lvl", ApplicationFacade::SAVE_SHURIKEN_DATA,
     [](const GameData& d) { return d.shurikenData().critical_damage_bonus_lvl(); },
     [](GameData& d, std::int32_t v) { d.shurikenData().setCritical_damage_bonus_lvl(v); }},
    {"poison_chance_lvl", ApplicationFacade::SAVE_SHURIKEN_DATA,
     [](const GameData& d) { return d.shurikenData().poison_chance_lvl(); },
     [](GameData& d, std::int32_t v) { d.shurikenData().setPoison_chance_lvl(v); }},
    {"poison_damage_multiplikator_lvl", ApplicationFacade::SAVE_SHURIKEN_DATA,
     [](const GameData& d) { return d.shurikenData().poison_damage_multiplikator_lvl(); },
     [](GameData& d, std::int32_t v) { d.shurikenData().setPoison_damage_multiplikator_lvl(v); }},
    {"freez_lvl", ApplicationFacade::SAVE_SHURIKEN_DATA,
     [](const GameData& d) { return d.shurikenData().freez_lvl(); },
     [](GameData& d, std::int32_t v) { d.shurikenData().setFreez_lvl(v); }},
    {"freez_damage_multiplikator_lvl", ApplicationFacade::SAVE_SHURIKEN_DATA,
     [](const GameData& d) { return d.shurikenData().freez_damage_multiplikator_lvl(); },
     [](GameData& d, std::int32_t v) { d.shurikenData().setFreez_damage_multiplikator_lvl(v); }},
    {"monsterKilled", ApplicationFacade::SAVE_MONSTER_KILLED_VALUE, &GameData::monsterKilled,
     &GameData::setMonsterKilled},
    {"highScoreDistance", ApplicationFacade::SAVE_HIGHSCORE, &GameData::highScoreDistance,
     &GameData::setHighScoreDistance},
    {"highScoreDamage", ApplicationFacade::SAVE_HIGHSCORE, &GameData::highScoreDamage,
     &GameData::setHighScoreDamage},
    {"s_arenasPlayAmount", ApplicationFacade::SAVE_STATISTIC,
     [](const GameData& d) { return d.statisticData().arenasPlayAmount(); },
     [](GameData& d, std::int32_t v) { d.statisticData().setArenasPlayAmount(v); }},
    {"s_videoAdPlaysAmount", ApplicationFacade::SAVE_STATISTIC,
     [](const GameData& d) { return d.statisticData().videosStartedAmount(); },
     [](GameData& d, std::int32_t v) { d.statisticData().setVideosStartedAmount(v); }},
    {"ratingQuestShownCounter", ApplicationFacade::SAVE_RATING_QUEST_STATE,
     &GameData::ratingQuestShownCounter, &GameData::setRatingQuestShownCounter},
};

// A saved time in milliseconds, kept as a double. Plain member pointers are enough here because
// these fields sit directly on GameData; they are called as (d.*k.get)().
struct TimeKey {
    const char* key;
    const char* savedBy;
    double (GameData::*get)() const;
    void (GameData::*set)(double);
};
const TimeKey POTION_KEYS[] = {
    {"potionDamageEndDate", ApplicationFacade::SAVE_CONSUMABLE_ITEMS_DATA, &GameData::potionDamageEndDate,
     &GameData::setPotionDamageEndDate},
    {"potionPoisonEndDate", ApplicationFacade::SAVE_CONSUMABLE_ITEMS_DATA, &GameData::potionPoisonEndDate,
     &GameData::setPotionPoisonEndDate},
    {"potionFreezEndDate", ApplicationFacade::SAVE_CONSUMABLE_ITEMS_DATA, &GameData::potionFreezEndDate,
     &GameData::setPotionFreezEndDate},
    {"potionLootEndDate", ApplicationFacade::SAVE_CONSUMABLE_ITEMS_DATA, &GameData::potionLootEndDate,
     &GameData::setPotionLootEndDate},
};

// Builds the stored form of the owned skins: a record whose "data" field holds the array of ids.
// The ids are StoreValues, not strings, so that tests can also put numbers and booleans among
// them.
StoreValue skinList(const std::vector<StoreValue>& ids) {
    return StoreValue::Record{{"data", StoreValue::Array(ids)}};
}

// Keeps the order and any duplicates of the list, since the tests check both.
std::vector<std::string> ownedIds(const GameData& d) {
    std::vector<std::string> ids;
    for (const game::SkinData& skin : d.ownSkinList()) {
        ids.push_back(skin.heroSkin_Id());
    }
    return ids;
}

// The saved game mediator on its own over the fixture's save folder, started as the start-up mediator does.
class Persistence : public gametest::GameFixture {
protected:
    // A new hub with the game state and the saved game; closing the previous hub closed its store.
    void open() {
        ApplicationFacade::resetInstance();
        // The services must be set before the mediator is registered, because registering it
        // without a store provider throws.
        hub().setServices(&services);
        hub().registerProxy(std::make_shared<game::DataProxy>());
        hub().registerMediator(std::make_shared<game::PersistenceManagerMediator>());
    }
    // Loading is a step apart from open(), so that a test can register a spy on the new hub before
    // the load begins.
    void boot() {
        open();
        hub().sendNotification(ApplicationFacade::GET_PERSISTANCE_DATA);
    }
    // Starts again from no saved game at all.
    void wipe() {
        // The hub goes first, so that its store is closed before the files under it are deleted.
        ApplicationFacade::resetInstance();
        std::filesystem::remove_all(saveDir);
    }
    // What the database holds, read through a connection of its own.
    std::map<std::string, StoreValue> onDisk() {
        auto store = stores.open("AppData");
        std::map<std::string, StoreValue> values;
        for (const std::string& key : store->keys()) {
            // The key was just listed by the same store, so the value is taken without a check for
            // a missing one.
            values.emplace(key, *store->get(key));
        }
        return values;
    }
    void post(const char* name) { hub().sendNotification(name); }

    // Gives every saved field a value of its own that differs from the defaults and from a fresh save.
    void fillEverySavedField() {
        GameData& d = gameData();
        std::int32_t n = 1; // small enough for every shuriken level to stay within the forge's range
        for (const IntegerKey& k : INTEGER_KEYS) {
            k.set(d, n++);
        }
        // The fractions 0.5 and 0.25 are exact in a double of this size, so the restart test can
        // compare with plain equality. They also show whether a time loses its fraction on the way
        // to disk.
        double t = 1.7e12 + 0.5;
        for (const TimeKey& k : POTION_KEYS) {
            (d.*k.set)(t);
            t += 1000.25;
        }
        d.setLastRatingQuestTime(1.6e12 + 0.125);
        d.setRatingQuestAlreadyClicked(true);
        d.setWasAlredySingedInGameCenter(true);
        d.setActualSkinId(std::string("HERO_ID_WITCH"));
        d.setMonsterId(std::string("MONSTER_ID_6_PLANT_MONSTER"));
        // The lookup result is used without a check, so this id has to be one the skin catalogue
        // knows. After a fresh boot the list is then start hero, blue hero, UFO.
        d.ownSkinList().push_back(*game::SkinUtil::getSkinData("HERO_ID_UFO"));
    }
};

TEST_F(Persistence, AFreshInstallStartsWithTheDefaultsAndTheRatingClockWrittenAtOnce) {
    open();
    // The spy is registered after open(), which replaces the hub and would drop it, and before the
    // load is requested.
    auto spy = spyOn({ApplicationFacade::GET_PERSISTANCE_DATA_REPLAY});
    // Stays empty if no reply arrives, so a missing reply cannot pass for a skin.
    std::optional<std::string> wornAtReplay;
    spy->onNotification = [&](const engine::Notification&) { wornAtReplay = gameData().actualSkinId(); };
    post(ApplicationFacade::GET_PERSISTANCE_DATA);
    EXPECT_EQ(spy->count(ApplicationFacade::GET_PERSISTANCE_DATA_REPLAY), 1);
    EXPECT_EQ(wornAtReplay, "HERO_ID_BLUE_HERO"); // the answer comes once the load is complete

    const GameData& d = gameData();
    for (const IntegerKey& k : INTEGER_KEYS) {
        EXPECT_EQ(k.get(d), 0) << k.key;
    }
    for (const TimeKey& k : POTION_KEYS) {
        EXPECT_EQ((d.*k.get)(), 0) << k.key; // never left unset
    }
    EXPECT_THAT(ownedIds(d), ElementsAre("HERO_ID_START_HERO", "HERO_ID_BLUE_HERO"));
    EXPECT_EQ(d.actualSkinId(), "HERO_ID_BLUE_HERO");
    EXPECT_EQ(d.monsterId(), "MONSTER_ID_1_START_MONSTER");
    EXPECT_FALSE(d.wasAlredySingedInGameCenter());
    EXPECT_FALSE(d.ratingQuestAlreadyClicked());
    EXPECT_EQ(d.lastRatingQuestTime(), NOW);
    // Compares the whole map, so a fresh start that wrote any further key would fail here too.
    EXPECT_EQ(onDisk(), (std::map<std::string, StoreValue>{{"lastRatingQuestTime", NOW},
                                                           {"ratingQuestAlreadyClicked", false},
                                                           {"ratingQuestShownCounter", 0}}));
}

TEST_F(Persistence, EverySaveNotificationWritesExactlyItsGroupAtOnce) {
    std::map<std::string, std::set<std::string>> groups;
    for (const IntegerKey& k : INTEGER_KEYS) {
        groups[k.savedBy].insert(k.key);
    }
    for (const TimeKey& k : POTION_KEYS) {
        groups[k.savedBy].insert(k.key);
    }
    groups[ApplicationFacade::SAVE_RATING_QUEST_STATE].insert(
        {"lastRatingQuestTime", "ratingQuestAlreadyClicked"});
    groups[ApplicationFacade::SAVE_ALREADY_SINGED_IN_GAME_CENTER] = {"wasalredySingedInGameCenter"};
    groups[ApplicationFacade::SAVE_ACTUAL_SKIN] = {"heroSkin_Id"};
    // The kill saves the next monster's look together with the level it belongs to.
    groups[ApplicationFacade::SAVE_ACTUAL_MONSTER_ID] = {"monsterId", "monsterKilled"};
    groups[ApplicationFacade::SAVE_OWN_SKIN_LIST] = {"ownSkinList"};
    // Seven groups come from the integer table, one from the potion table and four are added by
    // hand. The count catches a notification that was added to a table or dropped from it
    // unnoticed.
    ASSERT_EQ(groups.size(), 12u);
    for (const auto& [name, keys] : groups) {
        // SAVE_ALL is expected to write the other groups together but not monsterId. monsterKilled
        // is still part of it, through its own group.
        if (name != ApplicationFacade::SAVE_ACTUAL_MONSTER_ID) {
            groups[ApplicationFacade::SAVE_ALL].insert(keys.begin(), keys.end());
        }
    }

    for (const auto& [name, keys] : groups) {
        SCOPED_TRACE(name);
        wipe();
        boot();
        fillEverySavedField();
        // Read after the fields are filled, so only what the notification itself writes shows up
        // as a difference.
        const auto before = onDisk();
        post(name.c_str());
        const auto after = onDisk(); // through another connection: the group is flushed
        std::set<std::string> written;
        for (const auto& [key, value] : after) {
            // A key counts as written when it is new or has changed. This works because the filled
            // values differ from the three rating values a fresh boot stores: the counter, for
            // instance, goes from 0 to 16.
            if (!before.contains(key) || !(before.at(key) == value)) {
                written.insert(key);
            }
        }
        // Comparing sets catches a key that was left out as well as one written without being
        // asked for.
        EXPECT_EQ(written, keys);
    }
}

TEST_F(Persistence, EverySavedFieldIsTheSameAfterARestart) {
    boot();
    fillEverySavedField();
    post(ApplicationFacade::SAVE_ALL);
    // SAVE_ALL leaves the monster's look out, so it needs its own save to survive the restart.
    post(ApplicationFacade::SAVE_ACTUAL_MONSTER_ID);
    // A copy, because the next boot() replaces the hub and the game data with it.
    const std::vector<std::string> ownedBefore = ownedIds(gameData());
    gameData().setIsMuted(true);

    // No wipe() before it: the new hub loads what the old one left in the folder.
    boot();
    const GameData& d = gameData();
    std::int32_t n = 1; // small enough for every shuriken level to stay within the forge's range
    for (const IntegerKey& k : INTEGER_KEYS) {
        // Counts in step with fillEverySavedField(), so both must walk the table in the same
        // order.
        EXPECT_EQ(k.get(d), n++) << k.key;
    }
    double t = 1.7e12 + 0.5;
    for (const TimeKey& k : POTION_KEYS) {
        EXPECT_EQ((d.*k.get)(), t) << k.key;
        t += 1000.25;
    }
    EXPECT_EQ(d.lastRatingQuestTime(), 1.6e12 + 0.125);
    EXPECT_TRUE(d.ratingQuestAlreadyClicked());
    EXPECT_TRUE(d.wasAlredySingedInGameCenter());
    EXPECT_EQ(d.actualSkinId(), "HERO_ID_WITCH");
    EXPECT_EQ(d.monsterId(), "MONSTER_ID_6_PLANT_MONSTER");
    // Before the restart the list is start, blue, UFO; afterwards it is start, blue, UFO, blue.
    std::vector<std::string> ownedAfter = ownedBefore;
    ownedAfter.push_back("HERO_ID_BLUE_HERO"); // every start owns the blue hero once more
    EXPECT_EQ(ownedIds(d), ownedAfter);
    EXPECT_FALSE(d.isMuted());
    const auto disk = onDisk();
    EXPECT_EQ(disk.at("gold"), StoreValue(1)); // integers are kept as numbers
    // The blue hero added by the load is only in memory: the disk still holds the three ids that
    // were saved.
    EXPECT_EQ(disk.at("ownSkinList"), skinList({"HERO_ID_START_HERO", "HERO_ID_BLUE_HERO", "HERO_ID_UFO"}));
}

TEST_F(Persistence, IntegersDropTheFractionAndSaturateAndOtherKindsCountAsMissing) {
    // Fractions are cut towards zero, so -3.9 gives -3 and not -4. The value 4294967296 * 8 is 2
    // to the power of 35, which would become 0 if it wrapped at 32 bits, so it tells saturating
    // from wrapping. The text "12" is not parsed and true does not count as 1.
    const std::pair<StoreValue, std::int32_t> cases[] = {
        {3.9, 3},
        {-3.9, -3},
        {2147483647.9, std::numeric_limits<std::int32_t>::max()},
        {4294967296.0 * 8, std::numeric_limits<std::int32_t>::max()},
        {-1e12, std::numeric_limits<std::int32_t>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<std::int32_t>::max()},
        {NaN, 0},
        {"12", 0},
        {true, 0},
        {skinList({12}), 0},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored.toJson());
        wipe();
        std::vector<std::pair<std::string, StoreValue>> save;
        // One stored value goes under each integer key, so a single boot checks it for the whole
        // table.
        for (const IntegerKey& k : INTEGER_KEYS) {
            save.emplace_back(k.key, stored);
        }
        writeSavedGame(save);
        boot();
        for (const IntegerKey& k : INTEGER_KEYS) {
            // Shuriken levels are then held to the forge's range.
            const bool level = std::string_view(k.savedBy) == ApplicationFacade::SAVE_SHURIKEN_DATA;
            // The clamp comes after the conversion: -3.9 gives -3 for gold but 0 for a level, and
            // a saturated maximum gives 15.
            EXPECT_EQ(k.get(gameData()), level ? std::clamp(expected, 0, 15) : expected) << k.key;
        }
    }
}

TEST_F(Persistence, EndDatesAndTheRatingTimeReplaceMissingZeroAndNotANumber) {
    struct Case {
        const char* what;
        // Empty means that the key is not written at all, which differs from a stored value of the
        // wrong kind.
        std::optional<StoreValue> stored;
        bool usable;
    };
    const Case cases[] = {
        {"missing", std::nullopt, false},      {"zero", 0, false},
        {"not a number", NaN, false},          {"a text", "1.9e12", false},
        {"a future time", 1.9e12 + 0.5, true}, {"a past time", 5.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wipe();
        // The counter and the flag are saved even where the rating time is unusable, to show that
        // replacing the time does not reset the other two.
        std::vector<std::pair<std::string, StoreValue>> save = {{"ratingQuestShownCounter", 3},
                                                                {"ratingQuestAlreadyClicked", true}};
        if (c.stored) {
            for (const TimeKey& k : POTION_KEYS) {
                save.emplace_back(k.key, *c.stored);
            }
            save.emplace_back("lastRatingQuestTime", *c.stored);
        }
        writeSavedGame(save);
        boot();
        const GameData& d = gameData();
        // The number is only taken out for usable cases; a text has none to take. A past time such
        // as 5.0 is usable, as the load does not compare it with the clock.
        const double kept = c.usable ? *c.stored->number() : 0;
        for (const TimeKey& k : POTION_KEYS) {
            EXPECT_EQ((d.*k.get)(), kept) << k.key;
        }
        // The fallbacks differ: an unusable potion date becomes 0, an unusable rating time becomes
        // the current time.
        EXPECT_EQ(d.lastRatingQuestTime(), c.usable ? kept : NOW);
        EXPECT_EQ(d.ratingQuestShownCounter(), 3);
        EXPECT_TRUE(d.ratingQuestAlreadyClicked());
        const auto disk = onDisk();
        // The replaced rating time is also written back, so the next start finds a usable one.
        EXPECT_EQ(disk.at("lastRatingQuestTime"), StoreValue(c.usable ? kept : NOW));
        EXPECT_EQ(disk.at("ratingQuestShownCounter"), StoreValue(3));
        EXPECT_EQ(disk.at("ratingQuestAlreadyClicked"), StoreValue(true));
    }
}

TEST_F(Persistence, OwnedSkinsAreTheSavedKnownIdsThenTheBlueHero) {
    // The rule behind the rows: keep the known ids in saved order with their duplicates, use the
    // start hero if none is left, then add the blue hero. A list that already has the blue hero
    // twice therefore ends with three. A "data" field that is no array counts like a missing list,
    // and other fields of the record are ignored.
    const std::pair<std::optional<StoreValue>, std::vector<std::string>> cases[] = {
        {std::nullopt, {"HERO_ID_START_HERO", "HERO_ID_BLUE_HERO"}},
        {skinList({}), {"HERO_ID_START_HERO", "HERO_ID_BLUE_HERO"}},
        {skinList({"HERO_ID_START_HERO", "HERO_ID_IMP"}),
         {"HERO_ID_START_HERO", "HERO_ID_IMP", "HERO_ID_BLUE_HERO"}},
        {skinList({"HERO_ID_BLUE_HERO", "HERO_ID_BLUE_HERO", "HERO_ID_WITCH"}),
         {"HERO_ID_BLUE_HERO", "HERO_ID_BLUE_HERO", "HERO_ID_WITCH", "HERO_ID_BLUE_HERO"}},
        // Ids the catalogue does not know, and elements that are no text, are skipped.
        {skinList({"HERO_ID_UFO", "HERO_ID_RED_HERO", 5, true}), {"HERO_ID_UFO", "HERO_ID_BLUE_HERO"}},
        {skinList({"HERO_ID_RED_HERO"}), {"HERO_ID_START_HERO", "HERO_ID_BLUE_HERO"}},
        {StoreValue::Record{{"other", "x"}, {"data", StoreValue::Array{"HERO_ID_SKULL"}}},
         {"HERO_ID_SKULL", "HERO_ID_BLUE_HERO"}},
        {StoreValue::Record{{"data", "HERO_ID_SKULL"}}, {"HERO_ID_START_HERO", "HERO_ID_BLUE_HERO"}},
        {"HERO_ID_SKULL", {"HERO_ID_START_HERO", "HERO_ID_BLUE_HERO"}},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored ? stored->toJson() : "missing");
        wipe();
        // Without a stored value no saved game is created, so this case is a true first start.
        if (stored) {
            writeSavedGame({{"ownSkinList", *stored}});
        }
        boot();
        EXPECT_EQ(ownedIds(gameData()), expected);
    }
}

TEST_F(Persistence, StoredTextsAreUsedUnchangedAndOtherKindsCountAsMissing) {
    // Unlike the owned list, these texts are not checked against a catalogue: NOT_AN_ID is taken
    // as it is. A number is not turned into text; both fields then get their defaults.
    const std::pair<std::optional<StoreValue>, std::pair<std::string, std::string>> cases[] = {
        {std::nullopt, {"HERO_ID_BLUE_HERO", "MONSTER_ID_1_START_MONSTER"}},
        {"", {"", ""}},
        {"NOT_AN_ID", {"NOT_AN_ID", "NOT_AN_ID"}},
        {7, {"HERO_ID_BLUE_HERO", "MONSTER_ID_1_START_MONSTER"}},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored ? stored->toJson() : "missing");
        wipe();
        if (stored) {
            // The same value goes under both keys, so each row checks the skin and the monster
            // together.
            writeSavedGame({{"heroSkin_Id", *stored}, {"monsterId", *stored}});
        }
        boot();
        EXPECT_EQ(gameData().actualSkinId(), expected.first);
        EXPECT_EQ(gameData().monsterId(), expected.second);
    }
}

TEST_F(Persistence, SaveAllLeavesTheMonsterAsItsOwnSaveWroteIt) {
    boot();
    gameData().setMonsterId(std::string("MONSTER_ID_5_HYDRA_MONSTER"));
    post(ApplicationFacade::SAVE_ACTUAL_MONSTER_ID);
    // This look is only in memory. If SAVE_ALL wrote it, the disk and the next boot would show the
    // hedgehog instead of the hydra.
    gameData().setMonsterId(std::string("MONSTER_ID_9_HEDGEHOG_MONSTER"));
    post(ApplicationFacade::SAVE_ALL);
    EXPECT_EQ(onDisk().at("monsterId"), StoreValue("MONSTER_ID_5_HYDRA_MONSTER"));
    boot();
    EXPECT_EQ(gameData().monsterId(), "MONSTER_ID_5_HYDRA_MONSTER");
}

TEST_F(Persistence, ASaveThatCannotBeWrittenIsWrittenWithTheNextOne) {
    boot();
    // The trigger below needs the entries table, so the writer has to be done with creating it.
    stores.waitForWrites(); // a new saved game's file and tables are made by the writer
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open((saveDir / "AppData.sqlite").c_str(), &raw), SQLITE_OK);
        // Another program waits for the game's writes, as the game waits for others'.
        sqlite3_busy_timeout(raw, 5000);
        // Makes SQLite refuse any insert of the grapes key while inserts of other keys still pass,
        // which stands for a write that fails.
        EXPECT_EQ(sqlite3_exec(raw,
                               "CREATE TRIGGER refuse BEFORE INSERT ON entries WHEN NEW.key = 'grapes' "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        gameData().setGrapesAmount(5);
        post(ApplicationFacade::SAVE_GRAPES_VALUE);
        // A second value while the first is still unsaved: the later write has to carry 6, not 5.
        gameData().setGrapesAmount(6);
        post(ApplicationFacade::SAVE_GRAPES_VALUE);
        EXPECT_FALSE(onDisk().contains("grapes"));
        // The refusal ends before the gold is saved, so the waiting grapes can go through with it.
        EXPECT_EQ(sqlite3_exec(raw, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    gameData().setGoldAmount(30);
    // Only the gold is announced here, yet the grapes are expected on disk too, carried over from
    // the saves that failed.
    post(ApplicationFacade::SAVE_GOLD_VALUE);
    const auto disk = onDisk();
    EXPECT_EQ(disk.at("grapes"), StoreValue(6));
    EXPECT_EQ(disk.at("gold"), StoreValue(30));
    int failures = 0;
    for (const std::string& line : log.lines()) {
        failures += line.find("cannot save the game") != std::string::npos ? 1 : 0;
    }
    // Two saves were refused but only one line is logged, so a lasting failure does not fill the
    // log.
    EXPECT_EQ(failures, 1);
}

TEST_F(Persistence, RefusesToStartWithoutAStoreProvider) {
    // Undoes what the fixture's constructor set; the new hub then sees services without a store
    // provider.
    services.stores = nullptr;
    ApplicationFacade::resetInstance();
    hub().setServices(&services);
    // The error comes at registration, before any load is requested, so the game cannot run on
    // without a place to save.
    EXPECT_THROW(hub().registerMediator(std::make_shared<game::PersistenceManagerMediator>()),
                 std::logic_error);
}

TEST_F(Persistence, TheGameStartsFromItsSavedGame) {
    // Written before start(), which runs the whole game's start-up instead of the lone mediator
    // that boot() sets up.
    writeSavedGame(
        {{"gold", 250}, {"heroSkin_Id", "HERO_ID_IMP"}, {"ownSkinList", skinList({"HERO_ID_IMP"})}});
    start();
    EXPECT_EQ(gameData().goldAmount(), 250);
    EXPECT_EQ(gameData().actualSkinId(), "HERO_ID_IMP");
    EXPECT_THAT(ownedIds(gameData()), ElementsAre("HERO_ID_IMP", "HERO_ID_BLUE_HERO"));
    // The prepared save has no rating time, so the current time on disk shows that the load ran
    // its repair in the full game as well.
    EXPECT_EQ(onDisk().at("lastRatingQuestTime"), StoreValue(NOW));
}

} // namespace
