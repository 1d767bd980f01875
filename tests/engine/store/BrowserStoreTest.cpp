#include "engine/store/BrowserStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

using engine::BrowserStoreProvider;
using engine::KeyValueStore;
using engine::ScoreEntry;
using engine::StoreValue;

namespace {

// The page's storage as IndexedDB keeps it: a write changes the database only when it is confirmed, whole,
// and the snapshot a page reads at its start is made from the database. The test decides when each write
// started on it is answered, and how.
class PageDatabase : public engine::BrowserStorage {
public:
    using Entry = std::array<std::string, 2>;    // kind, text
    using ScoreRow = std::array<std::string, 3>; // score, time, sequence

    std::string snapshot() override {
        if (snapshotInstead) {
            return *snapshotInstead;
        }
        if (refusal) {
            return StoreValue(StoreValue::Record{{"database", "TumbloqNinja"}, {"refused", *refusal}})
                .toJson();
        }
        StoreValue::Record stores;
        for (const std::string& name : storeNames()) {
            StoreValue::Array entryRows;
            for (const auto& [key, entry] : entries[name]) {
                entryRows.push_back(StoreValue::Array{key, entry[0], entry[1]});
            }
            StoreValue::Array scoreRows;
            for (const auto& [board, rows] : scores[name]) {
                for (const ScoreRow& row : rows) {
                    scoreRows.push_back(StoreValue::Array{board, row[0], row[1], row[2]});
                }
            }
            stores.push_back({name, StoreValue::Record{{"entries", entryRows}, {"scores", scoreRows}}});
        }
        return StoreValue(StoreValue::Record{{"database", "TumbloqNinja"}, {"stores", stores}}).toJson();
    }
    void startWrite(std::uint64_t number, const std::string& transaction) override {
        started.emplace(number, transaction);
    }
    void showNote(std::string_view text) override { notes.emplace_back(text); }

    // The write's transaction, committed; the page then tells the provider.
    void confirm(BrowserStoreProvider& provider, std::uint64_t number) {
        apply(started.at(number));
        answered.push_back(number);
        provider.writeConfirmed(number);
    }
    void fail(BrowserStoreProvider& provider, std::uint64_t number,
              const std::string& reason = "QuotaExceededError") {
        answered.push_back(number);
        provider.writeFailed(number, reason);
    }
    // The numbers of the writes started and not answered yet, oldest first.
    std::vector<std::uint64_t> unanswered() const {
        std::vector<std::uint64_t> result;
        for (const auto& [number, text] : started) {
            if (std::find(answered.begin(), answered.end(), number) == answered.end()) {
                result.push_back(number);
            }
        }
        return result;
    }
    void confirmEverything(BrowserStoreProvider& provider) {
        for (std::vector<std::uint64_t> open = unanswered(); !open.empty(); open = unanswered()) {
            confirm(provider, open.front());
        }
    }

    std::optional<std::string> refusal;
    std::optional<std::string> snapshotInstead;
    std::map<std::string, std::map<std::string, Entry>> entries;
    std::map<std::string, std::map<std::string, std::vector<ScoreRow>>> scores;
    std::map<std::uint64_t, std::string> started;
    std::vector<std::uint64_t> answered;
    std::vector<std::string> notes;

private:
    std::vector<std::string> storeNames() const {
        std::vector<std::string> names;
        for (const auto& [name, e] : entries) {
            names.push_back(name);
        }
        for (const auto& [name, s] : scores) {
            if (!entries.count(name)) {
                names.push_back(name);
            }
        }
        return names;
    }

    static std::string textOf(const StoreValue& v) {
        EXPECT_NE(v.text(), nullptr) << v.toJson();
        return v.text() ? *v.text() : "";
    }

    void apply(const std::string& transaction) {
        const std::optional<StoreValue> t = StoreValue::fromJson(transaction);
        ASSERT_TRUE(t) << transaction;
        const std::string store = textOf(*t->field("store"));
        for (const StoreValue& put : *t->field("put")->array()) {
            const StoreValue::Array& f = *put.array();
            entries[store][textOf(f[0])] = {textOf(f[1]), textOf(f[2])};
        }
        for (const StoreValue& key : *t->field("remove")->array()) {
            entries[store].erase(textOf(key));
        }
        for (const StoreValue& board : *t->field("boards")->array()) {
            std::vector<ScoreRow>& rows = scores[store][textOf((*board.array())[0])];
            rows.clear();
            for (const StoreValue& row : *(*board.array())[1].array()) {
                const StoreValue::Array& f = *row.array();
                rows.push_back({textOf(f[0]), textOf(f[1]), textOf(f[2])});
            }
        }
    }
};

class BrowserStore : public ::testing::Test {
protected:
    BrowserStore() { log.setKeepLines(true); }

    std::vector<std::string> linesWith(std::string_view text) const {
        std::vector<std::string> found;
        for (const std::string& line : log.lines()) {
            if (line.find(text) != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }

    // What a page opened after this one reads from the storage.
    std::unique_ptr<KeyValueStore> reopened(const std::string& name = "AppData") {
        nextPage = std::make_unique<BrowserStoreProvider>(page, log);
        return nextPage->open(name);
    }

    engine::Log log;
    std::shared_ptr<PageDatabase> page = std::make_shared<PageDatabase>();
    std::unique_ptr<BrowserStoreProvider> nextPage;
};

TEST_F(BrowserStore, EveryKindOfValueAndTheBoardsComeBackExactlyFromWhatWasConfirmed) {
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    const StoreValue skins =
        StoreValue::Record{{"data", StoreValue::Array{"HERO_ID_START_HERO", "HERO_ID_IMP"}}};
    {
        BrowserStoreProvider provider(page, log);
        auto store = provider.open("AppData");
        store->set("gold", 120);
        store->set("potionLootEndDate", 1712345678901.5);
        store->set("nan", notANumber);
        store->set("wasalredySingedInGameCenter", true);
        store->set("heroSkin_Id", "HERO_ID_BLUE \"hero\"\n\xc3\xa9");
        store->set("ownSkinList", skins);
        store->set("removed later", 1);
        // Scores beyond a double's 53 bits, ties in date order.
        store->addScore("distance", 1234567890123456789, 1000, 10);
        store->addScore("distance", 7, 2000, 10);
        store->addScore("distance", 7, 1500, 10);
        store->save();
        store->remove("removed later");
        store->save();
        page->confirmEverything(provider);
        EXPECT_TRUE(store->flush());
        EXPECT_FALSE(store->hasPendingChanges());
    }
    auto store = reopened();
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"gold", "heroSkin_Id", "nan", "ownSkinList",
                                                       "potionLootEndDate", "wasalredySingedInGameCenter"}));
    EXPECT_EQ(*store->get("gold"), StoreValue(120));
    EXPECT_EQ(*store->get("potionLootEndDate"), StoreValue(1712345678901.5));
    EXPECT_TRUE(std::isnan(*store->get("nan")->number()));
    EXPECT_EQ(*store->get("wasalredySingedInGameCenter"), StoreValue(true));
    EXPECT_EQ(*store->get("heroSkin_Id"), StoreValue("HERO_ID_BLUE \"hero\"\n\xc3\xa9"));
    EXPECT_EQ(*store->get("ownSkinList"), skins);
    EXPECT_EQ(store->scores("distance"),
              (std::vector<ScoreEntry>{{1234567890123456789, 1000, 1}, {7, 1500, 3}, {7, 2000, 2}}));
    // The saved game is kept in the desktop's stored form, key by key.
    EXPECT_EQ(page->entries["AppData"]["gold"], (PageDatabase::Entry{"number", "120"}));
    EXPECT_EQ(page->entries["AppData"]["ownSkinList"],
              (PageDatabase::Entry{"record", R"({"data":["HERO_ID_START_HERO","HERO_ID_IMP"]})"}));
    EXPECT_TRUE(linesWith("diagnostic").empty());
}

TEST_F(BrowserStore, WhatThePageCannotReadCountsAsMissingAndIsReportedOnce) {
    page->entries["AppData"] = {{"gold", {"number", "12"}},
                                {"grapes", {"number", "twelve"}},
                                {"heroSkin_Id", {"text", "anything is a text"}},
                                {"flag", {"boolean", "1"}},
                                {"odd", {"shape", "1"}}};
    page->scores["AppData"]["damage"] = {
        {"40", "1000", "1"}, {"4x", "1000", "2"}, {"30", "1000", "3"}, {"50", "NaN", "4"}};
    page->entries["Other"] = {{"gold", {"number", "99"}}};
    BrowserStoreProvider provider(page, log);
    auto store = provider.open("AppData");
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"gold", "heroSkin_Id"}));
    EXPECT_EQ(*store->get("gold"), StoreValue(12));
    EXPECT_EQ(store->scores("damage"), (std::vector<ScoreEntry>{{40, 1000, 1}, {30, 1000, 3}}));
    for (const char* key : {"grapes", "flag", "odd"}) {
        EXPECT_EQ(
            linesWith("unreadable value under \"" + std::string(key) + "\"; it counts as missing").size(), 1u)
            << key;
    }
    EXPECT_EQ(linesWith("an unreadable score on the board \"damage\"").size(), 1u);
    EXPECT_EQ(linesWith("IndexedDB TumbloqNinja (AppData)").size(), 4u);
    // Each store has its own values; a name never saved opens empty.
    EXPECT_EQ(*provider.open("Other")->get("gold"), StoreValue(99));
    EXPECT_TRUE(provider.open("New")->keys().empty());
    EXPECT_EQ(linesWith("diagnostic").size(), 4u);
    EXPECT_TRUE(page->notes.empty());
}

TEST_F(BrowserStore, OneWriteAtATimeAndSavesMadeMeanwhileGoTogetherInTheNext) {
    BrowserStoreProvider provider(page, log);
    auto store = provider.open("AppData");
    store->set("gold", 1);
    store->save();
    ASSERT_EQ(page->unanswered(), (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(linesWith("store writing"),
              (std::vector<std::string>{"frame 0 store writing AppData 1 values {\"gold\":1}"}));
    // Every coin a save: they wait for the write under way.
    for (int gold = 2; gold <= 5; ++gold) {
        store->set("gold", gold);
        store->save();
    }
    store->set("grapes", 3);
    store->addScore("distance", 9, 100, 10);
    store->save();
    EXPECT_EQ(page->unanswered(), (std::vector<std::uint64_t>{1}));
    EXPECT_TRUE(store->hasPendingChanges());
    EXPECT_FALSE(store->flush()) << "a flush waits for no answer";
    // The flush started what was waiting, without waiting for write 1.
    ASSERT_EQ(page->unanswered(), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(linesWith("store writing AppData 2"),
              (std::vector<std::string>{
                  "frame 0 store writing AppData 2 boards [\"distance\"] values {\"gold\":5,\"grapes\":3}"}));
    page->confirm(provider, 1);
    EXPECT_TRUE(store->hasPendingChanges());
    EXPECT_FALSE(store->flush());
    page->confirm(provider, 2);
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(linesWith("store written"), (std::vector<std::string>{"frame 0 store written AppData 1",
                                                                    "frame 0 store written AppData 2"}));

    // Without a flush the waiting saves start when the write under way is confirmed.
    store->set("gold", 6);
    store->save();
    store->set("gold", 7);
    store->save();
    EXPECT_EQ(page->unanswered(), (std::vector<std::uint64_t>{3}));
    page->confirm(provider, 3);
    EXPECT_EQ(page->unanswered(), (std::vector<std::uint64_t>{4}));
    page->confirm(provider, 4);
    EXPECT_EQ(page->entries["AppData"]["gold"][1], "7");
    EXPECT_EQ(page->started.size(), 4u);

    // A page going away starts what waits; a later confirmation has nothing more to start.
    store->set("gold", 8);
    store->save();
    store->set("gold", 9);
    store->save();
    provider.flushAll();
    EXPECT_EQ(page->unanswered(), (std::vector<std::uint64_t>{5, 6}));
    page->confirmEverything(provider);
    EXPECT_EQ(page->started.size(), 6u);
    EXPECT_EQ(*reopened()->get("gold"), StoreValue(9));
}

TEST_F(BrowserStore, AFailedWriteIsReportedOnceAndWhatNoLaterWriteCarriesGoesWithTheNextSave) {
    BrowserStoreProvider provider(page, log);
    auto store = provider.open("AppData");
    store->set("gold", 1);
    store->set("grapes", 1);
    store->addScore("damage", 50, 100, 10);
    store->save(); // write 1
    store->set("gold", 2);
    provider.flushAll(); // nothing saved waits: nothing starts
    EXPECT_EQ(page->unanswered(), (std::vector<std::uint64_t>{1}));
    store->save();
    store->flush(); // write 2 carries the newer gold
    page->fail(provider, 1, "QuotaExceededError: the quota has been exceeded");
    EXPECT_EQ(
        linesWith("diagnostic"),
        (std::vector<std::string>{
            "frame 0 diagnostic cannot save the game to IndexedDB TumbloqNinja (AppData): "
            "QuotaExceededError: "
            "the quota has been exceeded; the changes stay in memory and are written with the next save"}));
    ASSERT_EQ(page->notes.size(), 1u);
    EXPECT_NE(page->notes[0].find("cannot be saved in this browser just now (QuotaExceededError"),
              std::string::npos);
    EXPECT_EQ(page->unanswered(), (std::vector<std::uint64_t>{2})) << "a failure alone writes nothing again";
    page->confirm(provider, 2);
    // The storage took a write again: what was kept goes at once.
    EXPECT_EQ(linesWith("store writing AppData 3"),
              (std::vector<std::string>{
                  "frame 0 store writing AppData 3 boards [\"damage\"] values {\"grapes\":1}"}));
    EXPECT_EQ(page->notes.size(), 1u) << "saving does not work again before the kept changes are written";

    // Failing again says nothing more; a save made meanwhile starts at once with the kept changes.
    store->set("gold", 3);
    store->save();
    page->fail(provider, 3);
    EXPECT_EQ(linesWith("store writing AppData 4"),
              (std::vector<std::string>{
                  "frame 0 store writing AppData 4 boards [\"damage\"] values {\"gold\":3,\"grapes\":1}"}));
    store->set("grapes", 4);
    store->save();
    EXPECT_TRUE(store->hasPendingChanges());
    page->confirm(provider, 4);
    EXPECT_EQ(page->notes, (std::vector<std::string>{page->notes[0], ""}));
    page->confirm(provider, 5);
    EXPECT_FALSE(store->hasPendingChanges());
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(linesWith("diagnostic").size(), 2u);
    EXPECT_EQ(
        linesWith("diagnostic saving the game to IndexedDB TumbloqNinja (AppData) works again; every change "
                  "kept in memory is written")
            .size(),
        1u);
    auto next = reopened();
    EXPECT_EQ(*next->get("gold"), StoreValue(3));
    EXPECT_EQ(*next->get("grapes"), StoreValue(4));
    EXPECT_EQ(next->scores("damage"), (std::vector<ScoreEntry>{{50, 100, 1}}));
}

TEST_F(BrowserStore, AFailureAnsweredAfterANewerWriteWasConfirmedDoesNotBringOldValuesBack) {
    BrowserStoreProvider provider(page, log);
    auto store = provider.open("AppData");
    store->set("gold", 1);
    store->save(); // write 1
    store->set("gold", 2);
    store->flush(); // write 2
    page->confirm(provider, 2);
    page->fail(provider, 1);
    EXPECT_FALSE(store->hasPendingChanges());
    store->set("grapes", 1);
    store->save();
    page->confirmEverything(provider);
    EXPECT_EQ(*reopened()->get("gold"), StoreValue(2));
    EXPECT_EQ(linesWith("works again").size(), 1u);
}

TEST_F(BrowserStore, StorageThatCannotBeReadIsSaidOnceAndTheGamePlaysOnInMemory) {
    struct Case {
        std::optional<std::string> refusal;
        std::optional<std::string> snapshot; // what the page hands over instead of its database
        std::string said;
    };
    for (const Case& c : {Case{"UnknownError: Internal error opening backing store", std::nullopt,
                               "IndexedDB TumbloqNinja: UnknownError: Internal error opening backing store"},
                          Case{std::nullopt, R"({"database":"TumbloqNinja","stores":[1,)",
                               "IndexedDB: the page handed over a saved game that cannot be read"}}) {
        engine::Log pageLog;
        pageLog.setKeepLines(true);
        auto storage = std::make_shared<PageDatabase>();
        storage->entries["AppData"]["gold"] = {"number", "500"};
        storage->refusal = c.refusal;
        storage->snapshotInstead = c.snapshot;

        BrowserStoreProvider provider(storage, pageLog);
        EXPECT_FALSE(provider.storageUsable());
        auto store = provider.open("AppData");
        auto other = provider.open("Other");
        EXPECT_FALSE(store->get("gold")) << "nothing read, so nothing is there";
        store->set("gold", 7);
        store->save();
        EXPECT_EQ(*store->get("gold"), StoreValue(7));
        EXPECT_TRUE(store->hasPendingChanges());
        EXPECT_FALSE(store->flush());
        provider.flushAll();
        EXPECT_TRUE(storage->started.empty()) << "a saved game that was not read is never written over";
        ASSERT_EQ(pageLog.lines().size(), 1u);
        EXPECT_EQ(pageLog.lines()[0],
                  "frame 0 diagnostic cannot read the saved game from " + c.said +
                      "; progress cannot be saved in this browser; the game goes on and keeps "
                      "it in memory while the page is open");
        ASSERT_EQ(storage->notes.size(), 1u);
        EXPECT_NE(storage->notes[0].find("does not let the game keep its saved game"), std::string::npos);
    }
}

TEST_F(BrowserStore, AStoreOpenedAgainStartsFromWhatTheClosedOneSavedAndItsLateAnswersAreLetGo) {
    BrowserStoreProvider provider(page, log);
    {
        auto store = provider.open("AppData");
        store->set("gold", 1);
        store->save();
        store->set("gold", 2);
        store->save();
    } // closing starts the waiting write
    EXPECT_EQ(page->unanswered(), (std::vector<std::uint64_t>{1, 2}));
    auto again = provider.open("AppData");
    EXPECT_EQ(*again->get("gold"), StoreValue(2));
    page->fail(provider, 1);
    page->confirm(provider, 2);
    EXPECT_FALSE(again->hasPendingChanges());
    EXPECT_TRUE(linesWith("diagnostic").empty());
    EXPECT_TRUE(linesWith("store written").empty());
}

TEST_F(BrowserStore, AStoreThatOutlivesItsProviderStillStartsItsLastWriteAndLogsNothing) {
    auto provider = std::make_unique<BrowserStoreProvider>(page, log);
    auto store = provider->open("AppData");
    store->set("gold", 1);
    store->save();
    store->set("gold", 2);
    store->save();
    provider.reset();
    const std::size_t lines = log.lines().size();
    store.reset();
    EXPECT_EQ(page->unanswered(), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(log.lines().size(), lines);
}

} // namespace
