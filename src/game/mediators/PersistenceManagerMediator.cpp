#include "game/mediators/PersistenceManagerMediator.h"

#include "engine/core/Saturating.h"
#include "engine/store/KeyValueStore.h"
#include "game/ApplicationFacade.h"
#include "game/model/DataProxy.h"
#include "game/model/MonsterUtil.h"
#include "game/model/ShurikenUtil.h"
#include "game/model/SkinUtil.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace game {

namespace {

using engine::KeyValueStore;
using engine::StoreValue;

// These strings are the names in the saved data, odd spellings included. Changing one makes
// existing saves read as if the value were missing, so the player would get the default.
constexpr const char* KEY_GOLD = "gold";
constexpr const char* KEY_GRAPES = "grapes";
constexpr const char* KEY_MONSTER_KILLED = "monsterKilled";
constexpr const char* KEY_POTION_DAMAGE_END_DATE = "potionDamageEndDate";
constexpr const char* KEY_POTION_POISON_END_DATE = "potionPoisonEndDate";
constexpr const char* KEY_POTION_FREEZ_END_DATE = "potionFreezEndDate";
constexpr const char* KEY_POTION_LOOT_END_DATE = "potionLootEndDate";
constexpr const char* KEY_OWN_SKIN_LIST = "ownSkinList";
constexpr const char* OWN_SKIN_LIST_FIELD = "data";
constexpr const char* KEY_HERO_SKIN_ID = "heroSkin_Id";
constexpr const char* KEY_HIGH_SCORE_DISTANCE = "highScoreDistance";
constexpr const char* KEY_HIGH_SCORE_DAMAGE = "highScoreDamage";
constexpr const char* KEY_MONSTER_ID = "monsterId";
constexpr const char* KEY_ARENAS_PLAY_AMOUNT = "s_arenasPlayAmount";
constexpr const char* KEY_VIDEO_AD_PLAYS_AMOUNT = "s_videoAdPlaysAmount";
constexpr const char* KEY_SIGNED_IN = "wasalredySingedInGameCenter";
constexpr const char* KEY_LAST_RATING_QUEST_TIME = "lastRatingQuestTime";
constexpr const char* KEY_RATING_QUEST_ALREADY_CLICKED = "ratingQuestAlreadyClicked";
constexpr const char* KEY_RATING_QUEST_SHOWN_COUNTER = "ratingQuestShownCounter";

// The eight shuriken levels in the order they are written.
struct ShurikenLevelKey {
    const char* key;
    std::int32_t (ShurikenData::*get)() const;
    void (ShurikenData::*set)(std::int32_t);
};
// Both writeShurikenLevels and load walk this table, so a level is stored and read under the same
// key; a level without a row would be neither saved nor loaded.
constexpr ShurikenLevelKey SHURIKEN_LEVEL_KEYS[] = {
    {"damage_lvl", &ShurikenData::damage_lvl, &ShurikenData::setDamage_lvl},
    {"accuracy_lvl", &ShurikenData::accuracy_lvl, &ShurikenData::setAccuracy_lvl},
    {"critical_chance_lvl", &ShurikenData::critical_chance_lvl, &ShurikenData::setCritical_chance_lvl},
    {"critical_damage_bonus_lvl", &ShurikenData::critical_damage_bonus_lvl,
     &ShurikenData::setCritical_damage_bonus_lvl},
    {"poison_chance_lvl", &ShurikenData::poison_chance_lvl, &ShurikenData::setPoison_chance_lvl},
    {"poison_damage_multiplikator_lvl", &ShurikenData::poison_damage_multiplikator_lvl,
     &ShurikenData::setPoison_damage_multiplikator_lvl},
    {"freez_lvl", &ShurikenData::freez_lvl, &ShurikenData::setFreez_lvl},
    {"freez_damage_multiplikator_lvl", &ShurikenData::freez_damage_multiplikator_lvl,
     &ShurikenData::setFreez_damage_multiplikator_lvl},
};

// Reading: a key that is absent or holds a value of another kind yields the caller's default.

std::int32_t readInteger(const KeyValueStore& store, const char* key) {
    const std::optional<StoreValue> value = store.get(key);
    const double* number = value ? value->number() : nullptr;
    return number != nullptr ? engine::toInt32(*number) : 0;
}

// A stored time that is usable: present, a number, neither 0 nor NaN.
std::optional<double> readTime(const KeyValueStore& store, const char* key) {
    const std::optional<StoreValue> value = store.get(key);
    const double* number = value ? value->number() : nullptr;
    // NaN needs its own test because it compares unequal to 0. Negative and infinite numbers still
    // pass, and the number is returned without the 32-bit conversion that readInteger makes.
    if (number == nullptr || std::isnan(*number) || *number == 0) {
        return std::nullopt;
    }
    return *number;
}

bool readFlag(const KeyValueStore& store, const char* key) {
    const std::optional<StoreValue> value = store.get(key);
    const bool* flag = value ? value->boolean() : nullptr;
    // Only a stored boolean true counts; a stored number 1 gives false.
    return flag != nullptr && *flag;
}

std::optional<std::string> readText(const KeyValueStore& store, const char* key) {
    std::optional<StoreValue> value = store.get(key);
    const std::string* text = value ? value->text() : nullptr;
    if (text == nullptr) {
        return std::nullopt;
    }
    // An empty stored text is returned as an empty text, not as missing, so the caller's default
    // does not replace it.
    return *text;
}

// Every id of the saved list that the catalogue knows, in order, then the blue hero once more; a game with
// no saved skin owns the start hero and the blue hero.
std::vector<SkinData> readOwnSkinList(const KeyValueStore& store) {
    std::vector<SkinData> list;
    const std::optional<StoreValue> saved = store.get(KEY_OWN_SKIN_LIST);
    // The ids sit in an array under a field of a record, the shape writeOwnSkinList produces; any
    // other shape is treated like no list.
    const StoreValue* data = saved ? saved->field(OWN_SKIN_LIST_FIELD) : nullptr;
    if (data != nullptr && data->array() != nullptr) {
        for (const StoreValue& item : *data->array()) {
            const std::string* id = item.text();
            std::optional<SkinData> skin = id != nullptr ? SkinUtil::getSkinData(*id) : std::nullopt;
            if (skin) {
                list.push_back(std::move(*skin));
            }
        }
    }
    // Also true when a list was saved but none of its ids was known. With one known id the start
    // hero is not added.
    if (list.empty()) {
        // The result is dereferenced unchecked, here and for the blue hero below, so both ids must
        // stay in the catalogue.
        list.push_back(*SkinUtil::getSkinData(SkinUtil::HERO_ID_START_HERO));
    }
    list.push_back(*SkinUtil::getSkinData(SkinUtil::HERO_ID_BLUE_HERO));
    return list;
}

// Writing: integers and times as numbers; an unset text removes its key, so it reads back as missing.

void writeText(KeyValueStore& store, const char* key, const std::optional<std::string>& text) {
    if (text) {
        store.set(key, *text);
    } else {
        store.remove(key);
    }
}

void writeGold(const GameData& d, KeyValueStore& store) {
    store.set(KEY_GOLD, d.goldAmount());
}

void writeGrapes(const GameData& d, KeyValueStore& store) {
    store.set(KEY_GRAPES, d.grapesAmount());
}

void writeShurikenLevels(const GameData& d, KeyValueStore& store) {
    for (const ShurikenLevelKey& level : SHURIKEN_LEVEL_KEYS) {
        store.set(level.key, (d.shurikenData().*level.get)());
    }
}

void writeMonsterKilled(const GameData& d, KeyValueStore& store) {
    store.set(KEY_MONSTER_KILLED, d.monsterKilled());
}

// The four dates form one group, so saving a change to one rewrites the others with their current
// values. A date of 0 comes back from readTime as missing, which load turns into 0 again.
void writePotionEndDates(const GameData& d, KeyValueStore& store) {
    store.set(KEY_POTION_DAMAGE_END_DATE, d.potionDamageEndDate());
    store.set(KEY_POTION_POISON_END_DATE, d.potionPoisonEndDate());
    store.set(KEY_POTION_FREEZ_END_DATE, d.potionFreezEndDate());
    store.set(KEY_POTION_LOOT_END_DATE, d.potionLootEndDate());
}

void writeOwnSkinList(const GameData& d, KeyValueStore& store) {
    StoreValue::Array ids;
    ids.reserve(d.ownSkinList().size());
    for (const SkinData& skin : d.ownSkinList()) {
        // Only the id is stored; readOwnSkinList gets the rest from the catalogue, so changed skin
        // properties reach old saves too.
        ids.emplace_back(skin.heroSkin_Id());
    }
    store.set(KEY_OWN_SKIN_LIST, StoreValue::Record{{OWN_SKIN_LIST_FIELD, std::move(ids)}});
}

void writeActualSkin(const GameData& d, KeyValueStore& store) {
    // With no skin id the key is removed, and the next load falls back to the blue hero.
    writeText(store, KEY_HERO_SKIN_ID, d.actualSkinId());
}

void writeHighScores(const GameData& d, KeyValueStore& store) {
    store.set(KEY_HIGH_SCORE_DISTANCE, d.highScoreDistance());
    store.set(KEY_HIGH_SCORE_DAMAGE, d.highScoreDamage());
}

// Posted at the kill: the next monster's look goes to disk together with the level it belongs to, in one
// save, so a quit at any moment after the kill keeps both the level-up and the look.
void writeMonsterIdAndLevel(const GameData& d, KeyValueStore& store) {
    writeMonsterKilled(d, store);
    writeText(store, KEY_MONSTER_ID, d.monsterId());
}

void writeStatistics(const GameData& d, KeyValueStore& store) {
    store.set(KEY_ARENAS_PLAY_AMOUNT, d.statisticData().arenasPlayAmount());
    store.set(KEY_VIDEO_AD_PLAYS_AMOUNT, d.statisticData().videosStartedAmount());
}

void writeSignedIn(const GameData& d, KeyValueStore& store) {
    store.set(KEY_SIGNED_IN, d.wasAlredySingedInGameCenter());
}

void writeRatingQuestState(const GameData& d, KeyValueStore& store) {
    store.set(KEY_LAST_RATING_QUEST_TIME, d.lastRatingQuestTime());
    store.set(KEY_RATING_QUEST_ALREADY_CLICKED, d.ratingQuestAlreadyClicked());
    store.set(KEY_RATING_QUEST_SHOWN_COUNTER, d.ratingQuestShownCounter());
}

// One row links a save notification to its write function. A new group needs a row here and its
// name in listNotificationInterests, or this mediator does not ask for the notification.
struct SaveGroup {
    std::string_view notification; // its length known when built, so most names differ at the first look
    void (*write)(const GameData&, KeyValueStore&);
    // False keeps the group out of SAVE_ALL; the monster id is therefore written only on its own
    // notification.
    bool partOfSaveAll;
};

// In the order SAVE_ALL writes them.
constexpr SaveGroup SAVE_GROUPS[] = {
    {ApplicationFacade::SAVE_GOLD_VALUE, writeGold, true},
    {ApplicationFacade::SAVE_GRAPES_VALUE, writeGrapes, true},
    {ApplicationFacade::SAVE_SHURIKEN_DATA, writeShurikenLevels, true},
    {ApplicationFacade::SAVE_MONSTER_KILLED_VALUE, writeMonsterKilled, true},
    {ApplicationFacade::SAVE_CONSUMABLE_ITEMS_DATA, writePotionEndDates, true},
    {ApplicationFacade::SAVE_OWN_SKIN_LIST, writeOwnSkinList, true},
    {ApplicationFacade::SAVE_ACTUAL_SKIN, writeActualSkin, true},
    {ApplicationFacade::SAVE_HIGHSCORE, writeHighScores, true},
    {ApplicationFacade::SAVE_STATISTIC, writeStatistics, true},
    {ApplicationFacade::SAVE_ALREADY_SINGED_IN_GAME_CENTER, writeSignedIn, true},
    {ApplicationFacade::SAVE_RATING_QUEST_STATE, writeRatingQuestState, true},
    {ApplicationFacade::SAVE_ACTUAL_MONSTER_ID, writeMonsterIdAndLevel, false},
};

} // namespace

PersistenceManagerMediator::PersistenceManagerMediator() : engine::Mediator(NAME) {}

// Defined here rather than in the header, which only declares KeyValueStore: the unique_ptr member
// needs the complete type to delete the store.
PersistenceManagerMediator::~PersistenceManagerMediator() = default;

std::vector<std::string> PersistenceManagerMediator::listNotificationInterests() const {
    return {ApplicationFacade::GET_PERSISTANCE_DATA,
            ApplicationFacade::SAVE_GOLD_VALUE,
            ApplicationFacade::SAVE_GRAPES_VALUE,
            ApplicationFacade::SAVE_SHURIKEN_DATA,
            ApplicationFacade::SAVE_CONSUMABLE_ITEMS_DATA,
            ApplicationFacade::SAVE_MONSTER_KILLED_VALUE,
            ApplicationFacade::SAVE_OWN_SKIN_LIST,
            ApplicationFacade::SAVE_ACTUAL_SKIN,
            ApplicationFacade::SAVE_HIGHSCORE,
            ApplicationFacade::SAVE_ACTUAL_MONSTER_ID,
            ApplicationFacade::SAVE_STATISTIC,
            ApplicationFacade::SAVE_ALREADY_SINGED_IN_GAME_CENTER,
            ApplicationFacade::SAVE_RATING_QUEST_STATE,
            ApplicationFacade::SAVE_ALL};
}

void PersistenceManagerMediator::onRegister() {
    engine::StoreProvider* stores = ApplicationFacade::getInstance().services().stores;
    if (stores == nullptr) {
        // Registration fails here because load and the saves dereference store_ without testing
        // it.
        throw std::logic_error(std::string(NAME) +
                               " needs a store provider in the services to open the store \"" + STORE_NAME +
                               "\"");
    }
    store_ = stores->open(STORE_NAME);
    data_.reset(); // looked up in this hub
}

void PersistenceManagerMediator::handleNotification(const engine::Notification& notification) {
    const std::string_view name = notification.getName();
    if (name == std::string_view(ApplicationFacade::GET_PERSISTANCE_DATA)) {
        // The state is filled before the reply goes out, so whoever receives the reply can read
        // the loaded values.
        load();
        sendNotification(ApplicationFacade::GET_PERSISTANCE_DATA_REPLAY);
        return;
    }
    const bool saveAll = name == std::string_view(ApplicationFacade::SAVE_ALL);
    for (const SaveGroup& group : SAVE_GROUPS) {
        // SAVE_ALL takes the flagged rows, eleven writes with a save after each; any other name
        // must equal a row's own. SAVE_GRAPES_VALUE, for example, passes over the first row,
        // matches the second, saves once and returns.
        if (saveAll ? group.partOfSaveAll : name == group.notification) {
            group.write(gameData(), *store_);
            // Handed to the store's writer at once; a write that fails keeps the changes for the next one,
            // and the game goes on.
            store_->save();
            if (!saveAll) {
                return; // each group has a notification of its own
            }
        }
    }
}

GameData& PersistenceManagerMediator::gameData() const {
    // The lookup waits for the first use, so the proxy may be registered after this mediator but
    // must exist by the first load or save.
    if (!data_) {
        data_ = facade().retrieveProxyAs<DataProxy>(DataProxy::NAME);
    }
    return data_->gameData();
}

// An absent key is not an error: on a first run the gold, the kills and the shuriken levels all
// become 0. Shuriken levels are clamped, so a stored -3 becomes 0, while the other integers are
// taken as readInteger gives them.
void PersistenceManagerMediator::load() {
    GameData& d = gameData();
    const KeyValueStore& store = *store_;
    d.setGoldAmount(readInteger(store, KEY_GOLD));
    // A level outside the forge's range (a damaged or edited file) is taken as the nearest one it has.
    for (const ShurikenLevelKey& level : SHURIKEN_LEVEL_KEYS) {
        (d.shurikenData().*
         level.set)(std::clamp(readInteger(store, level.key), 0, ShurikenUtil::MAX_UPGRADE_LEVEL));
    }
    d.setMonsterKilled(readInteger(store, KEY_MONSTER_KILLED));
    d.setGrapesAmount(readInteger(store, KEY_GRAPES));
    d.setPotionDamageEndDate(readTime(store, KEY_POTION_DAMAGE_END_DATE).value_or(0));
    d.setPotionPoisonEndDate(readTime(store, KEY_POTION_POISON_END_DATE).value_or(0));
    d.setPotionFreezEndDate(readTime(store, KEY_POTION_FREEZ_END_DATE).value_or(0));
    d.setPotionLootEndDate(readTime(store, KEY_POTION_LOOT_END_DATE).value_or(0));
    d.setOwnSkinList(readOwnSkinList(store));
    // The default is a skin the player owns, since readOwnSkinList always adds the blue hero. The
    // id is not checked against the catalogue here; CoreGameMediator hands the view a null skin
    // when there is no skin data.
    d.setActualSkinId(readText(store, KEY_HERO_SKIN_ID).value_or(std::string(SkinUtil::HERO_ID_BLUE_HERO)));
    d.setHighScoreDistance(readInteger(store, KEY_HIGH_SCORE_DISTANCE));
    d.setHighScoreDamage(readInteger(store, KEY_HIGH_SCORE_DAMAGE));
    d.setMonsterId(
        readText(store, KEY_MONSTER_ID).value_or(std::string(MonsterUtil::MONSTER_ID_1_START_MONSTER)));
    d.statisticData().setArenasPlayAmount(readInteger(store, KEY_ARENAS_PLAY_AMOUNT));
    d.statisticData().setVideosStartedAmount(readInteger(store, KEY_VIDEO_AD_PLAYS_AMOUNT));
    d.setWasAlredySingedInGameCenter(readFlag(store, KEY_SIGNED_IN));
    // The counter and the flag are loaded before the time, because the branch for a missing time
    // writes the whole rating group; loaded later, their stored values would first be overwritten
    // by whatever the game state held.
    d.setRatingQuestShownCounter(readInteger(store, KEY_RATING_QUEST_SHOWN_COUNTER));
    d.setRatingQuestAlreadyClicked(readFlag(store, KEY_RATING_QUEST_ALREADY_CLICKED));
    if (const std::optional<double> time = readTime(store, KEY_LAST_RATING_QUEST_TIME)) {
        d.setLastRatingQuestTime(*time);
    } else {
        // The rating clock starts with the first run and is kept from then on.
        d.setLastRatingQuestTime(ApplicationFacade::getInstance().services().wallClock.nowMs());
        // The one place where loading also writes: the start time goes to the store at once
        // instead of waiting for the next save notification.
        writeRatingQuestState(d, *store_);
        store_->save();
    }
}

} // namespace game
